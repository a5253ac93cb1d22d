// SPDX-License-Identifier: GPL-3.0-or-later
// Named actions of a window, and the application-wide events element.
#pragma once

#include <functional>

#include "toolkit/component.h"

namespace toolkit {

class Action final : public Component {
public:
    Action(Form& owner, std::string name, std::string category) : Component(owner, std::move(name)), category_(std::move(category)) {}

    const std::string& category() const { return category_; }
    // Runs the handler at once, on the caller's stack.
    void execute() { if (onExecute) onExecute(*this); }
    std::function<void(Action& sender)> onExecute;

private:
    std::string category_;
};

class ApplicationEvents final : public Component {
public:
    using Component::Component;
    // The application lost activation to another program's window.
    std::function<void(ApplicationEvents& sender)> onDeactivate;
};

} // namespace toolkit
