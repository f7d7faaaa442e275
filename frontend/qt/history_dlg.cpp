#include "frontend/qt/history_dlg.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/core/commands.h"
#include "app/history/history_chart.h"

namespace trufflo::qt {

namespace {

constexpr int kLeft = 58, kRight = 14, kTop = 24, kBottom = 30;
const QColor kGrid(226, 226, 226);
const QColor kAxis(90, 90, 90);
const QColor kLine(30, 110, 200);
const QColor kGain(60, 160, 70);
const QColor kLoss(200, 70, 60);
const QColor kBest(230, 140, 0);

QString Number(double v) { return QString::fromStdString(AxisLabel(v)); }

/// Draws the value grid and its labels for lo..hi inside `plot`; maps a value to y.
template <typename MapY>
void ValueGrid(QPainter& p, const QRect& plot, double lo, double hi, MapY y) {
  const AxisTicks t = NiceTicks(lo, hi, std::max(2, plot.height() / 40));
  for (int i = 0; i < t.count; ++i) {
    const double v = t.first + i * t.step;
    const int yy = y(v);
    p.setPen(v == 0 ? kAxis : kGrid);
    p.drawLine(plot.left(), yy, plot.right(), yy);
    p.setPen(kAxis);
    p.drawText(QRect(0, yy - 8, kLeft - 6, 16), Qt::AlignRight | Qt::AlignVCenter, Number(v));
  }
}

}  // namespace

/// Net tokens over the spins of one session, one drawn column per bucket.
class CurveChart final : public QWidget {
 public:
  explicit CurveChart(QWidget* parent) : QWidget(parent) { setMinimumSize(360, 190); }
  void Set(const SessionCurve& curve, const QString& title) {
    curve_ = curve;
    title_ = title;
    update();
  }
  const SessionCurve& Curve() const { return curve_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawText(QRect(kLeft, 2, width() - kLeft - kRight, kTop - 4), Qt::AlignLeft | Qt::AlignVCenter, title_);
    const QRect plot(kLeft, kTop, width() - kLeft - kRight, height() - kTop - kBottom);
    if (curve_.buckets.empty()) {
      p.setPen(kAxis);
      p.drawText(plot, Qt::AlignCenter, "No spins in this session");
      return;
    }
    int lo = 0, hi = 0;
    for (const CurveBucket& b : curve_.buckets) {
      lo = std::min(lo, b.minTokens);
      hi = std::max(hi, b.maxTokens);
    }
    const AxisTicks range = NiceTicks(lo, hi, std::max(2, plot.height() / 40));
    const double vlo = std::min<double>(lo, range.first), vhi = std::max<double>(hi, range.first + (range.count - 1) * range.step);
    const int firstSpin = curve_.buckets.front().firstSpin, lastSpin = curve_.buckets.back().lastSpin;
    const auto x = [&](double spin) {
      return plot.left() + static_cast<int>(std::lround((spin - firstSpin) * plot.width() /
                                                        std::max(1.0, static_cast<double>(lastSpin - firstSpin))));
    };
    const auto y = [&](double v) {
      return plot.bottom() - static_cast<int>(std::lround((v - vlo) * plot.height() / std::max(1.0, vhi - vlo)));
    };
    ValueGrid(p, plot, vlo, vhi, y);
    const AxisTicks spins = NiceTicks(firstSpin, lastSpin, std::max(2, plot.width() / 80));
    for (int i = 0; i < spins.count; ++i) {
      const double s = spins.first + i * spins.step;
      p.setPen(kGrid);
      p.drawLine(x(s), plot.top(), x(s), plot.bottom());
      p.setPen(kAxis);
      p.drawText(QRect(x(s) - 40, plot.bottom() + 2, 80, 14), Qt::AlignHCenter | Qt::AlignTop, Number(s));
    }
    p.drawText(QRect(plot.left(), height() - 14, plot.width(), 14), Qt::AlignHCenter, "Spins");
    p.save();
    p.translate(10, plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-40, -8, 80, 16), Qt::AlignCenter, "Tokens");
    p.restore();
    p.setPen(kAxis);
    p.drawRect(plot.adjusted(0, 0, -1, -1));

    // Each bucket a vertical stroke from its lowest to its highest count,
    // joined to the one before: the curve's shape at any number of spins.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kLine, 1.5));
    const CurveBucket* prev = nullptr;
    for (const CurveBucket& b : curve_.buckets) {
      const double mid = (b.firstSpin + b.lastSpin) / 2.0;
      int top = b.maxTokens, bottom = b.minTokens;
      if (prev != nullptr) {
        p.drawLine(QPointF(x((prev->firstSpin + prev->lastSpin) / 2.0), y((prev->minTokens + prev->maxTokens) / 2.0)),
                   QPointF(x(mid), y((b.minTokens + b.maxTokens) / 2.0)));
      }
      if (top != bottom) p.drawLine(QPointF(x(mid), y(bottom)), QPointF(x(mid), y(top)));
      prev = &b;
    }
    if (curve_.bestSpin > 0) {
      const QPointF at(x(curve_.bestSpin), y(curve_.bestTokens));
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(kBest);
      p.drawEllipse(at, 5, 5);
      const QString label = QString("Best win %1 (spin %2)").arg(curve_.bestWin).arg(curve_.bestSpin);
      const int w = p.fontMetrics().horizontalAdvance(label) + 8;
      QRect box(static_cast<int>(at.x()) + 8, static_cast<int>(at.y()) - 22, w, 16);
      if (box.right() > plot.right()) box.moveRight(static_cast<int>(at.x()) - 8);
      if (box.top() < plot.top()) box.moveTop(static_cast<int>(at.y()) + 6);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 255, 255, 220));
      p.drawRect(box);
      p.setPen(Qt::black);
      p.drawText(box, Qt::AlignCenter, label);
    }
  }

 private:
  SessionCurve curve_;
  QString title_;
};

/// The net tokens of all sessions, one bar per day.
class DaysChart final : public QWidget {
 public:
  explicit DaysChart(QWidget* parent) : QWidget(parent) { setMinimumSize(360, 150); }
  void Set(std::vector<DayResult> days) {
    days_ = std::move(days);
    update();
  }
  const std::vector<DayResult>& Days() const { return days_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawText(QRect(kLeft, 2, width() - kLeft - kRight, kTop - 4), Qt::AlignLeft | Qt::AlignVCenter,
               "Tokens won or lost per day (all sessions)");
    const QRect plot(kLeft, kTop, width() - kLeft - kRight, height() - kTop - kBottom);
    if (days_.empty()) {
      p.setPen(kAxis);
      p.drawText(plot, Qt::AlignCenter, "No sessions yet");
      return;
    }
    double lo = 0, hi = 0;
    for (const DayResult& d : days_) {
      lo = std::min<double>(lo, static_cast<double>(d.tokens));
      hi = std::max<double>(hi, static_cast<double>(d.tokens));
    }
    const AxisTicks range = NiceTicks(lo, hi, std::max(2, plot.height() / 35));
    const double vlo = std::min(lo, range.first), vhi = std::max(hi, range.first + (range.count - 1) * range.step);
    const auto y = [&](double v) {
      return plot.bottom() - static_cast<int>(std::lround((v - vlo) * plot.height() / std::max(1.0, vhi - vlo)));
    };
    ValueGrid(p, plot, vlo, vhi, y);
    const int n = static_cast<int>(days_.size());
    const double slot = static_cast<double>(plot.width()) / n;
    const int labelEvery = std::max(1, static_cast<int>(std::ceil(80.0 / slot)));
    for (int i = 0; i < n; ++i) {
      const DayResult& d = days_[static_cast<std::size_t>(i)];
      // Narrow bars centred in their days, however few days there are.
      const int w = std::clamp(static_cast<int>(slot * 0.7), 1, 48);
      const int left = plot.left() + static_cast<int>(i * slot + (slot - w) / 2);
      const int y0 = y(0), y1 = y(static_cast<double>(d.tokens));
      p.fillRect(QRect(left, std::min(y0, y1), w, std::max(1, std::abs(y1 - y0))), d.tokens >= 0 ? kGain : kLoss);
      if (i % labelEvery == 0) {
        p.setPen(kAxis);
        p.drawText(QRect(left + w / 2 - 40, plot.bottom() + 2, 80, 14), Qt::AlignHCenter,
                   QString::fromStdString(d.day));
      }
    }
    p.setPen(kAxis);
    p.drawRect(plot.adjusted(0, 0, -1, -1));
  }

 private:
  std::vector<DayResult> days_;
};

CHistoryDlg::CHistoryDlg(std::string databasePath, QWidget* parent) : QDialog(parent), path_(std::move(databasePath)) {
  setWindowTitle(kHistoryTitle);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  curve_ = new CurveChart(this);
  days_ = new DaysChart(this);
  list_ = new QTreeWidget(this);
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QStringList headers;
  for (const char* c : kSessionColumns) headers << c;
  list_->setHeaderLabels(headers);
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  note_ = new QLabel(this);
  note_->setWordWrap(true);
  note_->hide();
  export_ = new QPushButton("Export CSV...", this);
  auto* refresh = new QPushButton("Refresh", this);
  connect(refresh, &QPushButton::clicked, this, &CHistoryDlg::Reload);
  auto* close = new QPushButton("Close", this);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  connect(export_, &QPushButton::clicked, this, &CHistoryDlg::OnExport);
  connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item != nullptr) ShowSession(item->data(0, Qt::UserRole).toLongLong());
  });
  connect(list_, &QTreeWidget::itemSelectionChanged, this,
          [this] { export_->setEnabled(!list_->selectedItems().isEmpty()); });

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(curve_);
  split->addWidget(list_);
  split->addWidget(days_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  split->setStretchFactor(2, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QLabel("Select sessions to export them; the chart shows the current one.", this), 1);
  buttons->addWidget(refresh);
  buttons->addWidget(export_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note_);
  layout->addWidget(split, 1);
  layout->addLayout(buttons);
  resize(760, 640);
}

CHistoryDlg::~CHistoryDlg() = default;

const SessionCurve& CHistoryDlg::Curve() const { return curve_->Curve(); }
const std::vector<DayResult>& CHistoryDlg::Days() const { return days_->Days(); }
QString CHistoryDlg::Note() const { return note_->text(); }

void CHistoryDlg::Reload() {
  std::string error;
  reader_ = HistoryReader::Open(path_, error);
  list_->clear();
  sessions_.clear();
  shown_ = 0;
  if (!reader_) {
    note_->setText(QString::fromStdString("No play history to show: " + path_ + " cannot be read (" + error +
                                          "). It is written as Trufflo counts spins."));
    note_->show();
    curve_->Set({}, "Tokens over the spins of the session");
    days_->Set({});
    export_->setEnabled(false);
    return;
  }
  note_->clear();
  note_->hide();
  sessions_ = reader_->Sessions();
  for (const SessionRow& s : sessions_) {
    QStringList texts;
    for (const std::string& t : SessionTexts(s)) texts << QString::fromStdString(t);
    auto* item = new QTreeWidgetItem(list_, texts);
    item->setData(0, Qt::UserRole, static_cast<qlonglong>(s.id));
    for (int c = 2; c < list_->columnCount(); ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
  days_->Set(reader_->Days());
  if (list_->topLevelItemCount() > 0) {
    list_->setCurrentItem(list_->topLevelItem(0));  // the newest: today's play
  } else {
    curve_->Set({}, "Tokens over the spins of the session");
  }
  export_->setEnabled(!list_->selectedItems().isEmpty());
}

void CHistoryDlg::ShowSession(std::int64_t id) {
  if (!reader_) return;
  shown_ = id;
  QString title = "Tokens over the spins of the session";
  for (const SessionRow& s : sessions_) {
    if (s.id != id) continue;
    title = QString("Session of %1: %2 spins, best win %3, tokens %4")
                .arg(QString::fromStdString(FormatLocalMillis(s.startMs).substr(0, 16)))
                .arg(s.spins)
                .arg(s.best)
                .arg(s.tokens);
  }
  curve_->Set(reader_->Curve(id, kCurveColumns), title);
}

bool CHistoryDlg::ExportSelected(const QString& path, QString* error) {
  std::vector<std::int64_t> ids;
  // Oldest first, as they were played.
  for (int i = list_->topLevelItemCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    if (item->isSelected()) ids.push_back(item->data(0, Qt::UserRole).toLongLong());
  }
  std::string why = "no history is open";
  if (reader_ && reader_->ExportCsv(ids, path.toStdString(), why)) return true;
  if (error != nullptr) *error = QString::fromStdString(why);
  return false;
}

void CHistoryDlg::OnExport() {
  const QString path = QFileDialog::getSaveFileName(this, "Export sessions as CSV",
                                                    QDir::home().filePath("trufflo-history.csv"), "CSV files (*.csv)");
  if (path.isEmpty()) return;
  QString error;
  if (!ExportSelected(path, &error)) QMessageBox::warning(this, kHistoryTitle, error);
}

}  // namespace trufflo::qt
