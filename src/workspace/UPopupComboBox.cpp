/*
 * Emits PopupAboutToShow before the list opens, so that a directly connected slot can refill the
 * items first.
 */
#include "workspace/UPopupComboBox.h"

namespace tessaline {

void TPopupComboBox::showPopup() {
    emit PopupAboutToShow();
    QComboBox::showPopup();
}

} // namespace tessaline
