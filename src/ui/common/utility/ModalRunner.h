#pragma once

#include <functional>

class QDialog;

namespace utility {

// Runs a modal dialog until it is hidden. The program runs it in the
// desktop's modal loop; tests install a runner that presses one of its
// buttons instead, so no dialog ever waits for a person in a test.
using ModalRunner = std::function<void(QDialog&)>;
void runModal(QDialog& dialog);
// Installing an empty runner puts the desktop's back.
void setModalRunner(ModalRunner runner);

} // namespace utility
