// SPDX-License-Identifier: GPL-3.0-or-later
// One text renderer for every test of a suite: finding and reading the fonts is the slow part.
#pragma once

#include <gtest/gtest.h>

#include "toolkit/text.h"

class RendererSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { renderer_ = toolkit::makeTextRenderer().release(); }
    static void TearDownTestSuite()
    {
        delete renderer_;
        renderer_ = nullptr;
    }
    static toolkit::TextRenderer& text() { return *renderer_; }

private:
    static inline toolkit::TextRenderer* renderer_ = nullptr;
};
