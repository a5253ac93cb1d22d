// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/component.h"

#include "toolkit/form.h"

namespace toolkit {

Component::Component(Form& owner, std::string name) : owner_(owner), name_(std::move(name)) {}

Application& Component::application() const { return owner_.application(); }

} // namespace toolkit
