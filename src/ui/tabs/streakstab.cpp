// Streaks tab layout and rendering of a StreaksResult.
#include "tabs/streakstab.h"

#include "anchorlayout.h"
#include "gridview.h"
#include "orderlistmodel.h"
#include "pagesize.h"
#include "resultgridmodel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// "Вал.Пары", the twelve lengths, ">12".
const QList<int> kStreakWidths = {98, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 51};

} // namespace

// Both grids share one header and one set of column widths: the pair first, then the lengths 1 to
// 12, then longer than 12.
StreaksTab::StreaksTab(OrderListModel *orders, QWidget *parent) : AnalysisTab(orders, parent)
{
    setObjectName(QStringLiteral("TabSheet8"));
    auto *profits = new QLabel(tr("Число серий профитов"), this);
    profits->move(8, 8);
    profits->adjustSize(); // the tab's layout keeps the size a widget has
    m_winGridModel = new ResultGridModel(this);
    m_winGridModel->setHeader(StreaksGridHeader());
    m_winGrid =
        CreateResultGrid(this, QStringLiteral("StringGrid1"), {8, 24, 921, 241}, kStreakWidths);
    SetGridModel(m_winGrid, m_winGridModel, kStreakWidths);

    auto *losses = new QLabel(tr("Число серий убытков"), this);
    losses->move(8, 272);
    losses->adjustSize();
    m_lossGridModel = new ResultGridModel(this);
    m_lossGridModel->setHeader(StreaksGridHeader());
    m_lossGrid =
        CreateResultGrid(this, QStringLiteral("StringGrid2"), {7, 288, 921, 233}, kStreakWidths);
    SetGridModel(m_lossGrid, m_lossGridModel, kStreakWidths);

    createCalculateButton(QStringLiteral("Button8"), {7, 527, 75, 25});

    // A read-only, frameless text box in the window's colour serves as a note beside the button.
    auto *note = new QPlainTextEdit(this);
    note->setObjectName(QStringLiteral("Memo2"));
    note->setGeometry(88, 528, 649, 25);
    note->setReadOnly(true);
    note->setFrameShape(QFrame::NoFrame);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note->setBackgroundRole(QPalette::Window);
    note->setPlainText(tr("В данной таблице номер столбца это длинна серии, а в ячейке "
                          "число найденных  серий такой длинны"));

    auto *layout = new AnchorLayout(this, kPageSize);
    // The win grid takes the top half of any extra height. The loss caption moves down by half of
    // it, and the loss grid moves down and takes the other half.
    layout->anchor(m_winGrid, {0, 0, 1, 0.5});
    layout->anchor(losses, {0, 0.5, 0, 0});
    layout->anchor(m_lossGrid, {0, 0.5, 1, 0.5});
    layout->anchor(calculateButton(), AnchorLayout::Bottom);
    layout->anchor(note, AnchorLayout::Bottom);
}

bool StreaksTab::calculate()
{
    const std::optional<TabSelection> selection = select();
    if (!selection)
        return false;
    StreaksResult result =
        CalculateStreaks(orders()->table(), orders()->decimalSeparator(), selection->rows);
    // On an error both grids and m_result keep their previous contents.
    if (showError(result.error))
        return false;
    // The result is kept, so result() matches the grids on screen.
    m_result = std::move(result);
    m_winGridModel->setGrid(m_result.wins);
    m_lossGridModel->setGrid(m_result.losses);
    return true;
}

void StreaksTab::reset()
{
    m_result = StreaksResult();
    // Each grid keeps only its header row, so the column captions stay visible after a reset.
    m_winGridModel->setGrid({StreaksGridHeader()});
    m_lossGridModel->setGrid({StreaksGridHeader()});
}
