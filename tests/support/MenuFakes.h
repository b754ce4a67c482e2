#pragma once

#include "platform/Seams.h"

#include <memory>

namespace testing_support {

// Modifier keys held as the test says.
class HeldKeys : public platform::Keyboard
{
public:
    bool controlHeld() const override { return control; }
    bool shiftHeld() const override { return shift; }
    bool optionHeld() const override { return option; }
    bool control = false;
    bool shift = false;
    bool option = false;
};

// Installs HeldKeys for a scope and puts the default keyboard back after.
class KeyboardGuard
{
public:
    KeyboardGuard()
        : keys(std::make_shared<HeldKeys>())
    {
        platform::setKeyboard(keys);
    }
    ~KeyboardGuard() { platform::setKeyboard(nullptr); }
    KeyboardGuard(const KeyboardGuard&) = delete;
    KeyboardGuard& operator=(const KeyboardGuard&) = delete;
    std::shared_ptr<HeldKeys> keys;
};

} // namespace testing_support
