#pragma once

#include <QComboBox>

namespace tessaline {

//! A drop-down that tells when its list is about to open, so that a form can fill it first.
class TPopupComboBox : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override;

signals:
    void PopupAboutToShow();
};

} // namespace tessaline
