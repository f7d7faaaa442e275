#include "frontend/qt/about_dlg.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "app/core/commands.h"
#include "frontend/qt/dialog_template.h"
#include "frontend/qt/qt_bitmap.h"

namespace trufflo::qt {

CAboutDlg::CAboutDlg(Shell& shell, const SupportPages& pages, QWidget* parent)
    : QDialog(parent), shell_(shell), pages_(pages) {
  setWindowTitle(kAboutTitle);
  setMouseTracking(true);
  const DialogBaseUnits units = ProgramDialogUnits();
  const auto du = [&](const DialogRect& r) { return MapDialogRect(r, units); };
  resize(du(kAboutLayout.size).size());
  auto* icon = new QLabel(this);
  icon->setPixmap(ResourcePixmap(kMainIcon));
  icon->setGeometry(du(kAboutLayout.icon));
  auto* line = new QLabel(kMainTitle, this);
  line->setGeometry(du(kAboutLayout.productLine));
  auto* rights = new QLabel(kAboutRights, this);
  rights->setGeometry(du(kAboutLayout.rights));
  rights->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("1");
  ok->setDefault(true);
  ok->setGeometry(du(kAboutLayout.ok));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* contact = new QLabel("Contact", this);
  contact->setAlignment(Qt::AlignHCenter);
  contact->setGeometry(du(kAboutLayout.contactLabel));
  auto* web = new QLabel("Website", this);
  web->setAlignment(Qt::AlignHCenter);
  web->setGeometry(du(kAboutLayout.websiteLabel));
  website_ = du(kAboutLayout.websiteLink);
  contact_ = du(kAboutLayout.contactLink);
  // The two notices in a small font.
  QFont small = font();
  small.setPixelSize(11);
  small.setWeight(QFont::Light);
  const auto notice = [&](int id, const char* text, QRect r) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::number(id));
    l->setFont(small);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setGeometry(r);
  };
  notice(kAboutLegalNotice, kAboutLegal, du(kAboutLayout.legal));
  notice(kAboutTrademarkNotice, kAboutTrademarks, du(kAboutLayout.trademarks));
}

void CAboutDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter p(this);
  p.setPen(QColor(0, 0, 255));
  const QString host = QString::fromStdString(UrlHost(pages_.makerSite));
  p.drawText(website_, Qt::AlignHCenter | Qt::AlignTop, host);
  p.drawText(contact_, Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(pages_.supportMail));
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // Only the links themselves, not their labels, show the hand.
  setCursor(website_.contains(at) || contact_.contains(at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QDialog::mouseMoveEvent(event);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    if (website_.contains(at)) shell_.OpenUrl(MakerHomePage(pages_));
    else if (contact_.contains(at)) shell_.OpenUrl(MakerContactPage(pages_));
  }
  QDialog::mousePressEvent(event);
}

}  // namespace trufflo::qt
