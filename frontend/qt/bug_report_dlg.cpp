#include "frontend/qt/bug_report_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/app_core.h"

namespace trufflo::qt {

CBugReportDlg::CBugReportDlg(Send send, QWidget* parent) : QDialog(parent), sendReport_(std::move(send)) {
  setWindowTitle(kBugReportTitle);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Describe what happened and what you expected:", this));
  edit_ = new QPlainTextEdit(this);
  layout->addWidget(edit_);
  auto* buttons = new QDialogButtonBox(this);
  send_ = buttons->addButton("Send", QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnSend(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  resize(420, 260);
}

void CBugReportDlg::OnSend() {
  if (sendReport_ && !sendReport_(edit_->toPlainText().toStdString())) return;
  edit_->clear();
  accept();
}

}  // namespace trufflo::qt
