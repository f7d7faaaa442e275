#include "about_dlg.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "app/commands.h"
#include "dialog_template.h"
#include "qt_bitmap.h"

namespace trufflo::qt {

CAboutDlg::CAboutDlg(Shell& shell, const SupportPages& pages, QWidget* parent)
    : QDialog(parent), shell_(shell), pages_(pages) {
  setWindowTitle(kAboutTitle);
  setMouseTracking(true);
  const DialogBaseUnits units = ProgramDialogUnits();
  const auto du = [&](int x, int y, int w, int h) { return MapDialogRect(QRect(x, y, w, h), units); };
  resize(du(0, 0, 237, 143).size());
  auto* icon = new QLabel(this);
  icon->setPixmap(ResourcePixmap(kMainIcon));
  icon->setGeometry(du(11, 17, 20, 20));
  auto* line = new QLabel(kMainTitle, this);
  line->setGeometry(du(40, 10, 119, 8));
  auto* rights = new QLabel(kAboutRights, this);
  rights->setGeometry(du(40, 25, 181, 25));
  rights->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("1");
  ok->setDefault(true);
  ok->setGeometry(du(180, 7, 50, 14));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* contact = new QLabel("Contact", this);
  contact->setAlignment(Qt::AlignHCenter);
  contact->setGeometry(du(9, 51, 88, 8));
  auto* web = new QLabel("Website", this);
  web->setAlignment(Qt::AlignHCenter);
  web->setGeometry(du(137, 51, 88, 8));
  website_ = du(141, 61, 89, 11);
  contact_ = du(7, 61, 110, 11);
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
  notice(kAboutLegalNotice, kAboutLegal, du(7, 74, 223, 24));
  notice(kAboutTrademarkNotice, kAboutTrademarks, du(7, 99, 223, 37));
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
