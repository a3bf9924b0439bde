#include "workspace/UMainForm.h"

#include "ui_UMainForm.h"

namespace tessaline {

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent), ui(new Ui::TMainForm) {
    ui->setupUi(this);
    setCentralWidget(ui->mdiArea);
}

TMainForm::~TMainForm() {
    delete ui;
}

} // namespace tessaline
