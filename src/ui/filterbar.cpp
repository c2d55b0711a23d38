// Filter bar controls, the quick periods and the pairs drop-down, all feeding one RowFilter.
#include "filterbar.h"

#include "orderlistmodel.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// The lowest date of the edits stands for an open end ("не задано").
const QDate kOpenEnd(1970, 1, 1);

QDateEdit *createDateEdit(const QString &objectName, QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(objectName);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    // The minimum date doubles as the open end: a QDateEdit shows its special value text while its
    // date equals the minimum.
    edit->setMinimumDate(kOpenEnd);
    edit->setSpecialValueText(FilterBar::tr("не задано"));
    // Starting at the minimum means both edits begin with no bound.
    edit->setDate(kOpenEnd);
    return edit;
}

} // namespace

// The present date is read once here; every quick period is computed from it, not from the date at
// the time of choosing.
FilterBar::FilterBar(OrderListModel *orders, QWidget *parent)
    : QWidget(parent), m_orders(orders), m_today(QDate::currentDate())
{
    setObjectName(QStringLiteral("filterBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(4);

    m_period = new QComboBox(this);
    m_period->setObjectName(QStringLiteral("filterPeriod"));
    // The item order must follow PeriodChoice, because the activated index is cast to it below.
    m_period->addItems({tr("Период…"), tr("Этот месяц"), tr("Прошлый месяц"), tr("Этот год"),
                        tr("Прошлый год"), tr("Всё время")});
    m_from = createDateEdit(QStringLiteral("filterFrom"), this);
    m_to = createDateEdit(QStringLiteral("filterTo"), this);
    // An open end's calendar opens at today's month, not at the date standing for "не задано".
    for (QDateEdit *edit : {m_from, m_to})
        edit->calendarWidget()->installEventFilter(this);

    m_pairs = new QToolButton(this);
    m_pairs->setObjectName(QStringLiteral("filterPairs"));
    m_pairs->setPopupMode(QToolButton::InstantPopup);
    m_pairs->setMinimumWidth(130);
    auto *menu = new QMenu(m_pairs);
    m_pairList = new QListWidget(menu);
    m_pairList->setObjectName(QStringLiteral("filterPairList"));
    m_pairList->setMinimumWidth(180);
    auto *listAction = new QWidgetAction(menu);
    listAction->setDefaultWidget(m_pairList);
    menu->addAction(listAction);
    m_pairs->setMenu(menu);
    // The list is the table's as it stands when the drop-down opens.
    connect(menu, &QMenu::aboutToShow, this, &FilterBar::fillPairs);
    connect(m_pairList, &QListWidget::itemChanged, this, &FilterBar::pairToggled);
    // A click on a pair's name toggles it too, not only a click on its box: the box toggles
    // itself between the press and the click, so a state unchanged since the press means the
    // click was on the name.
    connect(m_pairList, &QListWidget::itemPressed, this, [this](QListWidgetItem *item) {
        // Records the item and its state at the press, so the click handler can tell whether the
        // box already toggled itself.
        m_pressedItem = item;
        m_pressedState = item->checkState();
    });
    connect(m_pairList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item == m_pressedItem && item->checkState() == m_pressedState)
            item->setCheckState(m_pressedState == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        m_pressedItem = nullptr;
    });

    m_side = new QComboBox(this);
    m_side->setObjectName(QStringLiteral("filterSide"));
    // The item order must follow TradeSide, because filter() casts the current index to it.
    m_side->addItems({tr("Все сделки"), tr("Только BUY"), tr("Только SELL")});

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("filterCount"));

    layout->addWidget(new QLabel(tr("Фильтр:"), this));
    layout->addWidget(m_period);
    layout->addWidget(new QLabel(tr("с"), this));
    layout->addWidget(m_from);
    layout->addWidget(new QLabel(tr("по"), this));
    layout->addWidget(m_to);
    layout->addSpacing(8);
    layout->addWidget(m_pairs);
    layout->addWidget(m_side);
    layout->addSpacing(8);
    layout->addWidget(m_count, 1);

    // activated fires only on the trader's choice, not on setCurrentIndex, so the code's own index
    // changes never re-enter choosePeriod.
    connect(m_period, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { choosePeriod(PeriodChoice(index)); });
    for (QDateEdit *edit : {m_from, m_to})
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            // While choosePeriod or showEverything set the dates themselves, the period is left
            // alone. The filter is then applied once by the caller, not per edit.
            if (m_updating)
                return;
            const QSignalBlocker block(m_period);
            // A date typed or picked by hand turns the period into a custom one.
            m_period->setCurrentIndex(Custom);
            controlsChanged();
        });
    connect(m_side, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &FilterBar::controlsChanged);
    // An import shows everything again; edits may change the count.
    connect(orders, &QAbstractItemModel::modelReset, this, &FilterBar::showEverything);
    connect(orders, &QAbstractItemModel::dataChanged, this, &FilterBar::updateCount);
    connect(orders, &OrderListModel::filterChanged, this, &FilterBar::updateCount);
    // Starts with no bounds, all sides and no pair restriction.
    showEverything();
}

bool FilterBar::eventFilter(QObject *watched, QEvent *event)
{
    // On each Show of a calendar popup whose edit is at the open end, the page moves to the stored
    // today's month.
    if (event->type() == QEvent::Show)
        for (const QDateEdit *edit : {m_from, m_to})
            if (watched == edit->calendarWidget() && edit->date() == kOpenEnd)
                edit->calendarWidget()->setCurrentPage(m_today.year(), m_today.month());
    return QWidget::eventFilter(watched, event);
}

std::optional<QDate> FilterBar::dateOf(const QDateEdit *edit) const
{
    return edit->date() == kOpenEnd ? std::nullopt : std::optional<QDate>(edit->date());
}

RowFilter FilterBar::filter() const
{
    RowFilter filter;
    filter.from = dateOf(m_from);
    filter.to = dateOf(m_to);
    // Item 0 is "все". Symbols are restricted only when pairs are listed and "все" is unchecked.
    // An unfilled list (cleared by showEverything) means no restriction. With every pair
    // unchecked, the result is an empty symbol list, which differs from no restriction.
    if (m_pairList->count() > 1 && m_pairList->item(0)->checkState() != Qt::Checked) {
        QStringList symbols;
        for (int i = 1; i < m_pairList->count(); ++i)
            if (m_pairList->item(i)->checkState() == Qt::Checked)
                symbols.append(m_pairList->item(i)->data(Qt::UserRole).toString());
        filter.symbols = symbols;
    }
    filter.side = TradeSide(m_side->currentIndex());
    return filter;
}

void FilterBar::choosePeriod(PeriodChoice choice)
{
    // Both ends default to open, which is what Everything keeps.
    QDate from = kOpenEnd, to = kOpenEnd;
    const QDate monthStart(m_today.year(), m_today.month(), 1);
    switch (choice) {
    case Custom:
        return; // the dates stay as they are, for the trader to pick
    case ThisMonth:
        from = monthStart;
        // Ends on the day before the next month's first, which is the last day of the month
        // whatever its length.
        to = monthStart.addMonths(1).addDays(-1);
        break;
    case LastMonth:
        // addMonths(-1) also wraps January into December of the year before.
        from = monthStart.addMonths(-1);
        to = monthStart.addDays(-1);
        break;
    case ThisYear:
        from = QDate(m_today.year(), 1, 1);
        to = QDate(m_today.year(), 12, 31);
        break;
    case LastYear:
        from = QDate(m_today.year() - 1, 1, 1);
        to = QDate(m_today.year() - 1, 12, 31);
        break;
    case Everything:
        break;
    }
    // The flag mutes the dateChanged handlers, so the period is not switched to custom and the
    // filter is set once, after both dates.
    m_updating = true;
    m_period->setCurrentIndex(choice);
    m_from->setDate(from);
    m_to->setDate(to);
    m_updating = false;
    controlsChanged();
}

// Resets every control, but pushes no filter to the model: the controls' own signals end in
// controlsChanged, which returns while m_updating is set.
void FilterBar::showEverything()
{
    m_updating = true;
    m_period->setCurrentIndex(Everything);
    m_from->setDate(kOpenEnd);
    m_to->setDate(kOpenEnd);
    m_side->setCurrentIndex(0);
    m_pairList->clear();
    m_updating = false;
    updatePairsButton();
    updateCount();
}

void FilterBar::fillPairs()
{
    // The choice made so far is kept for the symbols still in the table.
    const RowFilter current = filter();
    m_updating = true;
    m_pairList->clear();
    auto *all = new QListWidgetItem(tr("все"), m_pairList);
    all->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    all->setCheckState(current.symbols ? Qt::Unchecked : Qt::Checked);
    // A symbol is checked when nothing was restricted or it was chosen before. Under a
    // restriction, a symbol new to the table starts unchecked.
    for (const auto &[symbol, count] : SymbolRowCounts(m_orders->table())) {
        auto *item =
            new QListWidgetItem(QStringLiteral("%1 (%2)").arg(symbol).arg(count), m_pairList);
        item->setData(Qt::UserRole, symbol);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(!current.symbols || current.symbols->contains(symbol) ? Qt::Checked
                                                                                  : Qt::Unchecked);
    }
    // The list grows to at most 16 rows of the first row's height and scrolls beyond that.
    const int rows = std::min(m_pairList->count(), 16);
    m_pairList->setFixedHeight(rows * m_pairList->sizeHintForRow(0) + 2 * m_pairList->frameWidth());
    // Check states set during the fill emitted itemChanged; pairToggled ignored them because of
    // the flag.
    m_updating = false;
}

void FilterBar::pairToggled(QListWidgetItem *item)
{
    if (m_updating)
        return;
    // Set so the check states changed below do not re-enter this handler through itemChanged.
    m_updating = true;
    if (item == m_pairList->item(0)) {
        // "все" checks or clears every pair.
        for (int i = 1; i < m_pairList->count(); ++i)
            m_pairList->item(i)->setCheckState(item->checkState());
    } else {
        // "все" is checked only when every pair is. With no pairs listed, it stays checked.
        bool every = true;
        for (int i = 1; i < m_pairList->count(); ++i)
            every = every && m_pairList->item(i)->checkState() == Qt::Checked;
        m_pairList->item(0)->setCheckState(every ? Qt::Checked : Qt::Unchecked);
    }
    m_updating = false;
    updatePairsButton();
    controlsChanged();
}

void FilterBar::updatePairsButton()
{
    const RowFilter current = filter();
    if (!current.symbols)
        m_pairs->setText(tr("Пары: все"));
    else if (current.symbols->size() <= 2)
        m_pairs->setText(tr("Пары: %1")
                             .arg(current.symbols->isEmpty()
                                      ? tr("нет")
                                      : current.symbols->join(QStringLiteral(", "))));
    else
        m_pairs->setText(tr("Пары: %1").arg(current.symbols->size()));
}

void FilterBar::controlsChanged()
{
    if (m_updating)
        return;
    m_orders->setFilter(filter());
}

void FilterBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Enabling or disabling the bar changes what the count shows, so it is recomputed.
    if (event->type() == QEvent::EnabledChange)
        updateCount();
}

void FilterBar::updateCount()
{
    if (!isEnabled()) {
        // Before the first import the list holds one blank row, which is no trade.
        m_shown = 0;
        m_count->clear();
        return;
    }
    const StatementTable &table = m_orders->table();
    // Trades are counted from row 1; max keeps the total at 0 when the table has no rows.
    const int total = std::max(0, table.rowCount() - 1);
    int shown = total;
    const RowFilter &current = m_orders->filter();
    // An empty filter shows every trade without testing any row.
    if (!current.isEmpty()) {
        const FilterKeys::Test test(m_orders->filterKeys(), current);
        shown = 0;
        for (int row = 1; row < table.rowCount(); ++row)
            shown += test(row) != RowVerdict::Fail;
    }
    m_shown = shown;
    // The default locale formats the counts with its digit grouping.
    const QLocale locale;
    m_count->setText(
        tr("показано %1 из %2 сделок").arg(locale.toString(shown), locale.toString(total)));
}
