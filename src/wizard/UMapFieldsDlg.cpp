/*
 * A fixed-size dialog: OK closes it only when CanAccept is unset or returns true, and Cancel
 * rejects it.
 */
#include "wizard/UMapFieldsDlg.h"

#include "ui_UMapFieldsDlg.h"

#include <QPushButton>

namespace tessaline {

TMapFieldsDlg::TMapFieldsDlg(QWidget *parent) : QDialog(parent), ui(new Ui::TMapFieldsDlg) {
    ui->setupUi(this);
    setFixedSize(444, 422);
    connect(ui->btnOK, &QPushButton::clicked, this, [this] {
        if (!CanAccept || CanAccept())
            accept();
    });
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TMapFieldsDlg::~TMapFieldsDlg() {
    delete ui;
}

} // namespace tessaline
