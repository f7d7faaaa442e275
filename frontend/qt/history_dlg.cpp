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

#include "app/core/commands.h"
#include "app/history/history_chart.h"

namespace trufflo::qt {

namespace {

const QColor kGrid(226, 226, 226);
const QColor kAxis(90, 90, 90);
const QColor kLine(30, 110, 200);
const QColor kGain(60, 160, 70);
const QColor kLoss(200, 70, 60);
const QColor kBest(230, 140, 0);

QRect ToQt(const ChartRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
ChartRect AreaOf(const QWidget& w) { return ChartRect{0, 0, w.width(), w.height()}; }

/// A chart's white ground and its title above the plot.
void Ground(QPainter& p, const QWidget& w, const QString& title) {
  p.fillRect(w.rect(), Qt::white);
  p.setPen(Qt::black);
  p.drawText(QRect(kChartLeft, 2, w.width() - kChartLeft - kChartRight, kChartTop - 4),
             Qt::AlignLeft | Qt::AlignVCenter, title);
}

/// The value grid across the plot, the 0 row darker, its labels left of it.
void ValueGrid(QPainter& p, const ChartRect& plot, const std::vector<ChartTick>& ticks) {
  for (const ChartTick& t : ticks) {
    p.setPen(t.value == 0 ? kAxis : kGrid);
    p.drawLine(plot.left, t.at, plot.right - 1, t.at);
    p.setPen(kAxis);
    p.drawText(QRect(0, t.at - 8, plot.left - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(t.label));
  }
}

void PlotFrame(QPainter& p, const ChartRect& plot) {
  p.setPen(kAxis);
  p.setBrush(Qt::NoBrush);
  p.drawRect(ToQt(plot).adjusted(0, 0, -1, -1));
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
    Ground(p, *this, title_);
    const ChartRect plot = PlotInside(AreaOf(*this));
    if (curve_.buckets.empty()) {
      p.setPen(kAxis);
      p.drawText(ToQt(plot), Qt::AlignCenter, "No spins in this session");
      return;
    }
    const QFontMetrics metrics = p.fontMetrics();
    const CurveLayout l = LayOutCurve(
        plot, curve_, [&](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); });
    ValueGrid(p, plot, l.values);
    for (const ChartTick& t : l.spins) {
      p.setPen(kGrid);
      p.drawLine(t.at, plot.top, t.at, plot.bottom - 1);
      p.setPen(kAxis);
      p.drawText(QRect(t.at - 40, plot.bottom + 2, 80, 14), Qt::AlignHCenter | Qt::AlignTop,
                 QString::fromStdString(t.label));
    }
    p.drawText(QRect(plot.left, height() - 14, plot.Width(), 14), Qt::AlignHCenter, "Spins");
    p.save();
    p.translate(10, (plot.top + plot.bottom) / 2);
    p.rotate(-90);
    p.drawText(QRect(-40, -8, 80, 16), Qt::AlignCenter, "Tokens");
    p.restore();
    PlotFrame(p, plot);

    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kLine, 1.5));
    QPolygon line;
    for (const ChartPoint& pt : l.line) line << QPoint(pt.x, pt.y);
    p.drawPolyline(line);
    for (const CurveLayout::Stroke& s : l.strokes) p.drawLine(s.x, s.top, s.x, s.bottom);
    if (l.hasBest) {
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(kBest);
      p.drawEllipse(QPointF(l.best.x, l.best.y), 5, 5);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 255, 255, 220));
      p.drawRect(ToQt(l.bestBox));
      p.setPen(Qt::black);
      p.drawText(ToQt(l.bestBox), Qt::AlignCenter, QString::fromStdString(l.bestText));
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
    Ground(p, *this, "Tokens won or lost per day (all sessions)");
    const ChartRect plot = PlotInside(AreaOf(*this));
    if (days_.empty()) {
      p.setPen(kAxis);
      p.drawText(ToQt(plot), Qt::AlignCenter, "No sessions yet");
      return;
    }
    const DaysLayout l = LayOutDays(plot, days_);
    ValueGrid(p, plot, l.values);
    for (std::size_t i = 0; i < l.bars.size(); ++i) {
      const DaysLayout::Bar& bar = l.bars[i];
      p.fillRect(ToQt(bar.box), bar.gain ? kGain : kLoss);
      if (bar.labelled) {
        p.setPen(kAxis);
        p.drawText(QRect(bar.centre - 40, plot.bottom + 2, 80, 14), Qt::AlignHCenter,
                   QString::fromStdString(days_[i].day));
      }
    }
    PlotFrame(p, plot);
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
