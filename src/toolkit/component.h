// SPDX-License-Identifier: GPL-3.0-or-later
// Every named thing of a window: visual elements, timers, actions, application events.
#pragma once

#include <string>

namespace toolkit {

class Form;
class Application;

class Component {
public:
    Component(Form& owner, std::string name);
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const std::string& name() const { return name_; }
    Form& owner() const { return owner_; }
    Application& application() const;

    // Plain integer fields for the program's own use; they have no effect on the scene.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

private:
    Form& owner_;
    std::string name_;
    int tag_ = 0;
};

} // namespace toolkit
