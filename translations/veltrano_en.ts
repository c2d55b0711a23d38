<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Импортируйте выписку закрытых ордеров (F2) и нажмите «Расчет» на нужной вкладке.</source>
        <translation>Import a statement of closed orders (F2) and press “Calculate” on the tab you need.</translation>
    </message>
    <message>
        <source>Разработчики: команда Veltrano.&lt;br&gt;Вопросы и предложения: </source>
        <translation>Developers: the Veltrano team.&lt;br&gt;Questions and suggestions: </translation>
    </message>
    <message>
        <source>Анализ истории счёта: сессии, пары, дни недели, риск, исходы, серии, просадки, доходность, MAE/MFE — за любой период.</source>
        <translation>Account history analysis: sessions, pairs, weekdays, risk, outcomes, streaks, drawdowns, returns, MAE/MFE — over any period.</translation>
    </message>
</context>
<context>
    <name>AccountSummary</name>
    <message>
        <source>Всего сделок</source>
        <translation>Total trades</translation>
    </message>
    <message>
        <source>Общая прибыль</source>
        <translation>Gross profit</translation>
    </message>
    <message>
        <source>Общий убыток</source>
        <translation>Gross loss</translation>
    </message>
    <message>
        <source>Чистая прибыль</source>
        <translation>Total net profit</translation>
    </message>
    <message>
        <source>Прибыльность</source>
        <translation>Profit factor</translation>
    </message>
    <message>
        <source>Матожидание выигрыша</source>
        <translation>Expected payoff</translation>
    </message>
    <message>
        <source>Абсолютная просадка</source>
        <translation>Absolute drawdown</translation>
    </message>
    <message>
        <source>Максимальная просадка (терминал)</source>
        <translation>Maximal drawdown (terminal)</translation>
    </message>
    <message>
        <source>Относительная просадка (терминал)</source>
        <translation>Relative drawdown (terminal)</translation>
    </message>
    <message>
        <source>Короткие позиции (% выигравших)</source>
        <translation>Short positions (won %)</translation>
    </message>
    <message>
        <source>Длинные позиции (% выигравших)</source>
        <translation>Long positions (won %)</translation>
    </message>
    <message>
        <source>Прибыльные сделки (% от всех)</source>
        <translation>Profit trades (% of total)</translation>
    </message>
    <message>
        <source>Убыточные сделки (% от всех)</source>
        <translation>Loss trades (% of total)</translation>
    </message>
    <message>
        <source>прибыльная сделка</source>
        <translation>profit trade</translation>
    </message>
    <message>
        <source>убыточная сделка</source>
        <translation>loss trade</translation>
    </message>
    <message>
        <source>непрерывных выигрышей (прибыль)</source>
        <translation>consecutive wins (profit)</translation>
    </message>
    <message>
        <source>непрерывных проигрышей (убыток)</source>
        <translation>consecutive losses (loss)</translation>
    </message>
    <message>
        <source>непрерывная прибыль (число выигрышей)</source>
        <translation>consecutive profit (count of wins)</translation>
    </message>
    <message>
        <source>непрерывный убыток (число проигрышей)</source>
        <translation>consecutive loss (count of losses)</translation>
    </message>
    <message>
        <source>непрерывный выигрыш</source>
        <translation>consecutive wins</translation>
    </message>
    <message>
        <source>непрерывный проигрыш</source>
        <translation>consecutive losses</translation>
    </message>
    <message>
        <source>Начальный депозит</source>
        <translation>Initial deposit</translation>
    </message>
    <message>
        <source>Пополнения</source>
        <translation>Deposits</translation>
    </message>
    <message>
        <source>Снятия</source>
        <translation>Withdrawals</translation>
    </message>
    <message>
        <source>Кредит</source>
        <translation>Credit</translation>
    </message>
    <message>
        <source>Максимальная просадка</source>
        <translation>Maximal drawdown</translation>
    </message>
    <message>
        <source>Относительная просадка</source>
        <translation>Relative drawdown</translation>
    </message>
    <message>
        <source>Фактор восстановления</source>
        <translation>Recovery factor</translation>
    </message>
    <message>
        <source>Коэффициент Шарпа</source>
        <translation>Sharpe ratio</translation>
    </message>
    <message>
        <source>Абсолютная просадка баланса</source>
        <translation>Balance drawdown absolute</translation>
    </message>
    <message>
        <source>Максимальная просадка баланса</source>
        <translation>Balance drawdown maximal</translation>
    </message>
    <message>
        <source>Относительная просадка баланса</source>
        <translation>Balance drawdown relative</translation>
    </message>
    <message>
        <source>Всего трейдов</source>
        <translation>Total trades</translation>
    </message>
    <message>
        <source>Короткие трейды (% выигравших)</source>
        <translation>Short trades (won %)</translation>
    </message>
    <message>
        <source>Длинные трейды (% выигравших)</source>
        <translation>Long trades (won %)</translation>
    </message>
    <message>
        <source>Прибыльные трейды (% от всех)</source>
        <translation>Profit trades (% of total)</translation>
    </message>
    <message>
        <source>Убыточные трейды (% от всех)</source>
        <translation>Loss trades (% of total)</translation>
    </message>
    <message>
        <source>прибыльный трейд</source>
        <translation>profit trade</translation>
    </message>
    <message>
        <source>убыточный трейд</source>
        <translation>loss trade</translation>
    </message>
    <message>
        <source>непрерывных выигрышей ($)</source>
        <translation>consecutive wins ($)</translation>
    </message>
    <message>
        <source>непрерывных проигрышей ($)</source>
        <translation>consecutive losses ($)</translation>
    </message>
    <message>
        <source>непрерывных выигрышей</source>
        <translation>consecutive wins</translation>
    </message>
    <message>
        <source>непрерывных проигрышей</source>
        <translation>consecutive losses</translation>
    </message>
    <message>
        <source>Баланс</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>Средства</source>
        <translation>Equity</translation>
    </message>
    <message>
        <source>Сводка</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Счёт с вводом и выводом</source>
        <translation>Account with deposits/withdrawals</translation>
    </message>
    <message>
        <source>Самый большой</source>
        <translation>Largest</translation>
    </message>
    <message>
        <source>Средний</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Максимальное количество</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Макс.</source>
        <translation>Maximal</translation>
    </message>
    <message>
        <source>Среднее число</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Самая большая</source>
        <translation>Largest</translation>
    </message>
    <message>
        <source>Средняя</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Начальный баланс</source>
        <translation>Initial balance</translation>
    </message>
</context>
<context>
    <name>AnalysisTab</name>
    <message>
        <source>Расчет</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>Фильтр не отобрал ни одной сделки: измените период, пары или направление</source>
        <translation>The filter selects no trades: change the period, the pairs or the direction</translation>
    </message>
</context>
<context>
    <name>BatchReport</name>
    <message>
        <source>папку нельзя прочитать, её файлы пропущены</source>
        <translation>the folder cannot be read, its files are skipped</translation>
    </message>
    <message>
        <source>не хватило памяти</source>
        <translation>out of memory</translation>
    </message>
</context>
<context>
    <name>CalculateExcursions</name>
    <message>
        <source>не дата ГГГГ.ММ.ДД</source>
        <translation>not a date YYYY.MM.DD</translation>
    </message>
    <message>
        <source>не время ЧЧ:ММ:СС</source>
        <translation>not a time HH:MM:SS</translation>
    </message>
    <message>
        <source>Смещение GTM</source>
        <translation>GMT shift</translation>
    </message>
    <message>
        <source>не целое число</source>
        <translation>not a whole number</translation>
    </message>
    <message>
        <source>Итого</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>CellError</name>
    <message>
        <source>Строка %1, столбец %2</source>
        <translation>Row %1, column %2</translation>
    </message>
    <message>
        <source>Поле «%1»</source>
        <translation>Field “%1”</translation>
    </message>
    <message>
        <source>%1: «%2» — %3</source>
        <translation>%1: “%2” — %3</translation>
    </message>
</context>
<context>
    <name>CellReader</name>
    <message>
        <source>не целое число</source>
        <translation>not a whole number</translation>
    </message>
    <message>
        <source>не число</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>не дата ГГГГ.ММ.ДД</source>
        <translation>not a date YYYY.MM.DD</translation>
    </message>
</context>
<context>
    <name>DrawTrade</name>
    <message>
        <source> из </source>
        <extracomment>the chart&apos;s bars were built from those of a finer timeframe, as in &quot;EURUSD Н4 из М1&quot;</extracomment>
        <translation> from </translation>
    </message>
</context>
<context>
    <name>ExcursionsGridHeader</name>
    <message>
        <source>Вал.Пары</source>
        <translation>Pairs</translation>
    </message>
    <message>
        <source>Сделок</source>
        <translation>Trades</translation>
    </message>
    <message>
        <source>MAE приб.</source>
        <translation>MAE win.</translation>
    </message>
    <message>
        <source>MAE убыт.</source>
        <translation>MAE loss.</translation>
    </message>
    <message>
        <source>MFE убыт.</source>
        <translation>MFE loss.</translation>
    </message>
    <message>
        <source>MFE приб.</source>
        <translation>MFE win.</translation>
    </message>
    <message>
        <source>Результат, п.</source>
        <translation>Result, pts</translation>
    </message>
    <message>
        <source>Удержано, %</source>
        <translation>Kept, %</translation>
    </message>
</context>
<context>
    <name>ExcursionsTab</name>
    <message>
        <source>MAE (против позиции) и результат, пункты</source>
        <translation>MAE (against the position) and result, points</translation>
    </message>
    <message>
        <source>MFE (в пользу позиции) и результат, пункты</source>
        <translation>MFE (in favour of the position) and result, points</translation>
    </message>
    <message>
        <source>MAE, п.</source>
        <translation>MAE, pts</translation>
    </message>
    <message>
        <source>MFE, п.</source>
        <translation>MFE, pts</translation>
    </message>
    <message>
        <source>Результат, п.</source>
        <translation>Result, pts</translation>
    </message>
    <message>
        <source>прибыльные</source>
        <translation>winners</translation>
    </message>
    <message>
        <source>убыточные</source>
        <translation>losers</translation>
    </message>
    <message>
        <source>Расчет</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>MAE %1 п., MFE %2 п., результат %3 п.</source>
        <translation>MAE %1 pts, MFE %2 pts, result %3 pts</translation>
    </message>
    <message>
        <source>Таймфрейм: %1.</source>
        <translation>Timeframe: %1.</translation>
    </message>
    <message>
        <source>Нет котировок (сделок): %1.</source>
        <translation>No quotes (trades): %1.</translation>
    </message>
    <message>
        <source>Котировки из папки и со смещением GTM вкладки «На графике». Бары берутся целиком: первый и последний бар сделки могут содержать цены до открытия и после закрытия.</source>
        <translation>Quotes from the folder and with the GMT shift of the “Chart” tab. Whole bars are taken: a trade&apos;s first and last bar may hold prices from before its open and after its close.</translation>
    </message>
</context>
<context>
    <name>ExitOutcomes</name>
    <message>
        <source>Закрытие/Исходы</source>
        <translation>Outcomes</translation>
    </message>
    <message>
        <source>Вал.Пары</source>
        <translation>Pairs</translation>
    </message>
    <message>
        <source>По стопу в(-)</source>
        <translation>By stop (-)</translation>
    </message>
    <message>
        <source>По тейку</source>
        <translation>By take profit</translation>
    </message>
    <message>
        <source>В безубыток</source>
        <translation>Breakeven</translation>
    </message>
    <message>
        <source>Ручное</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Удаленные позиции</source>
        <translation>Deleted orders</translation>
    </message>
    <message>
        <source>По стопу в(+)</source>
        <translation>By stop (+)</translation>
    </message>
    <message>
        <source>Всего сделок</source>
        <translation>Total trades</translation>
    </message>
    <message>
        <source>Группа 1</source>
        <translation>Group 1</translation>
    </message>
    <message>
        <source>Группа 2</source>
        <translation>Group 2</translation>
    </message>
    <message>
        <source>Группа 3</source>
        <translation>Group 3</translation>
    </message>
    <message>
        <source>Группа 4</source>
        <translation>Group 4</translation>
    </message>
    <message>
        <source>Итого</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>ExplorableChartView</name>
    <message>
        <source>Ось X: сделки</source>
        <translation>X axis: trades</translation>
    </message>
    <message>
        <source>Ось X: время</source>
        <translation>X axis: time</translation>
    </message>
    <message>
        <source>По горизонтали: номер сделки по порядку или время её закрытия</source>
        <translation>Horizontal axis: the trade&apos;s number in order or its close time</translation>
    </message>
</context>
<context>
    <name>FailurePage</name>
    <message>
        <source>Страница недоступна</source>
        <translation>Page unavailable</translation>
    </message>
    <message>
        <source>Не удалось загрузить %1.</source>
        <translation>Could not load %1.</translation>
    </message>
    <message>
        <source>ru</source>
        <comment>language code of the page</comment>
        <translation>en</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Retry</translation>
    </message>
</context>
<context>
    <name>FilterBar</name>
    <message>
        <source>не задано</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>Период…</source>
        <translation>Period…</translation>
    </message>
    <message>
        <source>Этот месяц</source>
        <translation>This month</translation>
    </message>
    <message>
        <source>Прошлый месяц</source>
        <translation>Last month</translation>
    </message>
    <message>
        <source>Этот год</source>
        <translation>This year</translation>
    </message>
    <message>
        <source>Прошлый год</source>
        <translation>Last year</translation>
    </message>
    <message>
        <source>Всё время</source>
        <translation>All time</translation>
    </message>
    <message>
        <source>Все сделки</source>
        <translation>All trades</translation>
    </message>
    <message>
        <source>Только BUY</source>
        <translation>BUY only</translation>
    </message>
    <message>
        <source>Только SELL</source>
        <translation>SELL only</translation>
    </message>
    <message>
        <source>Фильтр:</source>
        <translation>Filter:</translation>
    </message>
    <message>
        <source>с</source>
        <translation>from</translation>
    </message>
    <message>
        <source>по</source>
        <translation>to</translation>
    </message>
    <message>
        <source>все</source>
        <translation>all</translation>
    </message>
    <message>
        <source>Пары: все</source>
        <translation>Pairs: all</translation>
    </message>
    <message>
        <source>Пары: %1</source>
        <translation>Pairs: %1</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>показано %1 из %2 сделок</source>
        <translation>showing %1 of %2 trades</translation>
    </message>
</context>
<context>
    <name>HistoryReader</name>
    <message>
        <source>Не могу открыть файл</source>
        <translation>Cannot open file</translation>
    </message>
    <message>
        <source>Не могу открыть файл: неизвестная версия %1</source>
        <translation>Cannot open file: unknown version %1</translation>
    </message>
</context>
<context>
    <name>HtmlStatement</name>
    <message>
        <source>Строка %1 файла: %2</source>
        <translation>Line %1 of the file: %2</translation>
    </message>
    <message>
        <source>… и ещё строк пропущено: %1</source>
        <translation>… and more lines skipped: %1</translation>
    </message>
    <message>
        <source>файл кончается внутри строки тикета %1 — строка не взята</source>
        <translation>the file ends inside the row of ticket %1 — row not taken</translation>
    </message>
    <message>
        <source>тикет %1: неизвестный тип «%2» — строка не взята</source>
        <translation>ticket %1: unknown type “%2” — row not taken</translation>
    </message>
    <message>
        <source>тикет %1: %2 ячеек вместо %3 — строка не взята</source>
        <translation>ticket %1: %2 cells instead of %3 — row not taken</translation>
    </message>
    <message>
        <source>тикет %1: «%2» — не число — строка не взята</source>
        <translation>ticket %1: “%2” — not a number — row not taken</translation>
    </message>
    <message>
        <source>тикет %1: %2 ячеек, нужно не меньше 10 — строка не взята</source>
        <translation>ticket %1: %2 cells, at least 10 needed — row not taken</translation>
    </message>
    <message>
        <source>тикет %1: сумма «%2» — не число — строка не взята</source>
        <translation>ticket %1: amount “%2” — not a number — row not taken</translation>
    </message>
</context>
<context>
    <name>ImportMemory</name>
    <message>
        <source>для импорта выписки HTML нужно около половины размера файла</source>
        <translation>importing an HTML statement needs about half the file size</translation>
    </message>
    <message>
        <source>для импорта отчёта HTML нужно на четверть больше размера файла</source>
        <translation>importing an HTML report needs a quarter more than the file size</translation>
    </message>
    <message>
        <source>для импорта отчёта Excel нужно в 12 раз больше размера файла</source>
        <translation>importing an Excel report needs 12 times the file size</translation>
    </message>
    <message>
        <source>для импорта нужно втрое больше размера файла</source>
        <translation>importing needs three times the file size</translation>
    </message>
    <message>
        <source>файл слишком велик для свободной памяти: его размер %1 МБ, а свободно %2 МБ (%3)</source>
        <translation>the file is too large for the free memory: it is %1 MB, %2 MB are free (%3)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Ордера</source>
        <translation>Orders</translation>
    </message>
    <message>
        <source>Торговые сигналы Он-лайн</source>
        <translation>Online signals</translation>
    </message>
    <message>
        <source>Сохранить как</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Список ордеров изменён. Сохранить изменения?</source>
        <translation>The order list has changed. Save the changes?</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Import(csv)	F2</source>
        <translation>Import(csv)	F2</translation>
    </message>
    <message>
        <source>Сохранить как…</source>
        <translation>Save as…</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>HELP</source>
        <translation>HELP</translation>
    </message>
    <message>
        <source>Forum</source>
        <translation>Forum</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Не удалось записать файл настроек «%1»</source>
        <translation>Could not write the settings file “%1”</translation>
    </message>
    <message>
        <source>Список</source>
        <translation>Order list</translation>
    </message>
    <message>
        <source>На графике</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Импортируйте выписку: File &gt; Import(csv) или F2, или перетащите файл в окно</source>
        <translation>Import a statement: File &gt; Import(csv) or F2, or drag a file onto the window</translation>
    </message>
    <message>
        <source>Нажмите «%1»</source>
        <translation>Press “%1”</translation>
    </message>
    <message>
        <source>Выберите сделку в «Список» и нажмите «Показать»</source>
        <translation>Select a trade in “Order list” and press “Show”</translation>
    </message>
    <message>
        <source>Import(csv)</source>
        <translation>Import(csv)</translation>
    </message>
    <message>
        <source>Импорт файла «%1»…</source>
        <translation>Importing “%1”…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл «%1»: %2</source>
        <translation>Could not read the file “%1”: %2</translation>
    </message>
    <message>
        <source>Файл «%1» прочитан, но не все строки удалось взять:
%2</source>
        <translation>The file “%1” was read, but not every row could be taken:
%2</translation>
    </message>
    <message>
        <source>%1 — строк: %2 — загружен за %3 с</source>
        <translation>%1 — rows: %2 — loaded in %3 s</translation>
    </message>
    <message>
        <source>счёт %1 — %2</source>
        <translation>account %1 — %2</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл «%1»: %2</source>
        <translation>Could not save the file “%1”: %2</translation>
    </message>
    <message>
        <source>%1 — строк: %2 — сохранён</source>
        <translation>%1 — rows: %2 — saved</translation>
    </message>
</context>
<context>
    <name>Mt5Report</name>
    <message>
        <source>позиция</source>
        <translation>position</translation>
    </message>
    <message>
        <source>ордер</source>
        <translation>order</translation>
    </message>
    <message>
        <source>сделка</source>
        <translation>deal</translation>
    </message>
    <message>
        <source>открытая позиция</source>
        <translation>open position</translation>
    </message>
    <message>
        <source>отложенный ордер</source>
        <translation>pending order</translation>
    </message>
    <message>
        <source>%1 %2: %3 ячеек вместо %4 — строка не взята</source>
        <translation>%1 %2: %3 cells instead of %4 — row not taken</translation>
    </message>
    <message>
        <source>файл кончается внутри строки (%1) — строка не взята</source>
        <translation>the file ends inside a row (%1) — row not taken</translation>
    </message>
    <message>
        <source>%1 %2: «%3» в столбце %4 — %5 — строка не взята</source>
        <translation>%1 %2: “%3” in column %4 — %5 — row not taken</translation>
    </message>
    <message>
        <source>не число</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>пусто</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>не время ГГГГ.ММ.ДД ЧЧ:ММ:СС</source>
        <translation>not a time YYYY.MM.DD HH:MM:SS</translation>
    </message>
    <message>
        <source>не объём «начальный / исполненный»</source>
        <translation>not a volume “initial / filled”</translation>
    </message>
    <message>
        <source>файл кончается внутри строки — строка не взята</source>
        <translation>the file ends inside a row — row not taken</translation>
    </message>
    <message>
        <source>это не отчёт терминала «История торговли»: нет заголовка отчёта со строкой счёта</source>
        <translation>this is not a terminal “Trade History Report”: no report header with the account line</translation>
    </message>
    <message>
        <source>в отчёте нет таблицы сделок — отчёт обрезан или это отчёт другого вида</source>
        <translation>the report has no deals table — it is cut short or a report of another kind</translation>
    </message>
    <message>
        <source>… и ещё строк не взято: %1</source>
        <translation>… and more rows not taken: %1</translation>
    </message>
    <message>
        <source>Строка %1 файла</source>
        <translation>Line %1 of the file</translation>
    </message>
    <message>
        <source>Лист «%1», строка %2</source>
        <translation>Sheet “%1”, row %2</translation>
    </message>
    <message>
        <source>импорт отменён</source>
        <translation>import cancelled</translation>
    </message>
    <message>
        <source>файл не читается</source>
        <translation>the file cannot be read</translation>
    </message>
    <message>
        <source>это не отчёт терминала «История торговли»: файл сделан не торговым терминалом</source>
        <translation>this is not a terminal “Trade History Report”: the file was not made by the trading terminal</translation>
    </message>
</context>
<context>
    <name>Mt5Trades</name>
    <message>
        <source>%1: позиция %2 (%3): %4 — позиция не взята</source>
        <translation>%1: position %2 (%3): %4 — position not taken</translation>
    </message>
    <message>
        <source>слишком много сделок, подходящих ей по времени</source>
        <translation>too many deals match it by time</translation>
    </message>
    <message>
        <source>в таблице сделок нет закрывающих её сделок</source>
        <translation>the deals table has no deals closing it</translation>
    </message>
    <message>
        <source>%1: сделка %2 (%3 %4 %5) не подходит ни к одной позиции — взята со своим временем и ценой как открытием</source>
        <translation>%1: deal %2 (%3 %4 %5) matches no position — taken with its own time and price as the opening</translation>
    </message>
    <message>
        <source>… и ещё замечаний к сделкам: %1</source>
        <translation>… and more notes on deals: %1</translation>
    </message>
</context>
<context>
    <name>OpenSymbolBars</name>
    <message>
        <source>Не могу открыть файл</source>
        <translation>Cannot open file</translation>
    </message>
</context>
<context>
    <name>OutcomesTab</name>
    <message>
        <source>Таблица распределения исходов</source>
        <translation>Outcome distribution</translation>
    </message>
    <message>
        <source>Первая группа - вслед за профитом получали ещё один 
профит
Вторая группа - после убытка получали профит
Третья группа - за убытком следует ещё один убыток
Четвертая группа- после профита  получаем убыток. </source>
        <translation>Group 1: a profit followed by another profit
Group 2: a loss followed by a profit
Group 3: a loss followed by another loss
Group 4: a profit followed by a loss.</translation>
    </message>
    <message>
        <source>по стопу в (+)- сделки закрытие трейлингом</source>
        <translation>by stop (+): trades closed by a trailing stop</translation>
    </message>
</context>
<context>
    <name>PairResults</name>
    <message>
        <source>По валютным парам</source>
        <translation>Pairs</translation>
    </message>
</context>
<context>
    <name>PairsTab</name>
    <message>
        <source>График профита по валютам</source>
        <translation>Cumulative profit by currency pair</translation>
    </message>
</context>
<context>
    <name>PlaceholderPane</name>
    <message>
        <source>Веб-страницы в этой сборке не показываются.
%1</source>
        <translation>This build shows no web pages.
%1</translation>
    </message>
</context>
<context>
    <name>QuoteChart</name>
    <message>
        <source>не дата ГГГГ.ММ.ДД</source>
        <translation>not a date YYYY.MM.DD</translation>
    </message>
    <message>
        <source>не время ЧЧ:ММ:СС</source>
        <translation>not a time HH:MM:SS</translation>
    </message>
    <message>
        <source>не число</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>не целое число</source>
        <translation>not a whole number</translation>
    </message>
    <message>
        <source>Смещение GTM</source>
        <translation>GMT shift</translation>
    </message>
    <message>
        <source>Таймфрейм</source>
        <translation>Timeframe</translation>
    </message>
    <message>
        <source>не выбран таймфрейм</source>
        <translation>no timeframe chosen</translation>
    </message>
    <message>
        <source>Лимит баров</source>
        <translation>Bar limit</translation>
    </message>
</context>
<context>
    <name>QuoteChartPage</name>
    <message>
        <source>Цена</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Открытие</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Закрытие</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Стоп-лосс</source>
        <translation>Stop loss</translation>
    </message>
    <message>
        <source>Тейк-профит</source>
        <translation>Take profit</translation>
    </message>
    <message>
        <source>Сделка</source>
        <translation>Trade</translation>
    </message>
    <message>
        <source>Путь к котировкам</source>
        <translation>Quotes folder</translation>
    </message>
    <message>
        <source>Указать</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Таймфрейм</source>
        <translation>Timeframe</translation>
    </message>
    <message>
        <source>Лимит баров</source>
        <translation>Bar limit</translation>
    </message>
    <message>
        <source>Смещение GTM</source>
        <translation>GMT shift</translation>
    </message>
    <message>
        <source>Показать</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>На графике</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Ошибка открытия файла</source>
        <translation>Error opening file</translation>
    </message>
    <message>
        <source>Не указана папка котировок. Сначала выберите кнопкой «Указать» папку истории терминала: в терминале Файл &gt; Открыть каталог данных, там папка history и в ней папка вашего сервера (файлы вида EURUSD60.hst).</source>
        <translation>No quotes folder is set. First choose the terminal&apos;s history folder with “Browse”: in the terminal File &gt; Open Data Folder, there the history folder and in it your server&apos;s folder (files such as EURUSD60.hst).</translation>
    </message>
    <message>
        <source>&lt;br&gt;Тикет %1 · %2 %3 · результат %4</source>
        <translation>&lt;br&gt;Ticket %1 · %2 %3 · result %4</translation>
    </message>
    <message>
        <source>%1 UTC
Open %2  High %3
Low %4  Close %5</source>
        <translation>%1 UTC
Open %2  High %3
Low %4  Close %5</translation>
    </message>
    <message>
        <source>Не удалось записать файл настроек «%1»</source>
        <translation>Could not write the settings file “%1”</translation>
    </message>
    <message>
        <source>Не удалось записать файл «%1»</source>
        <translation>Could not write the file “%1”</translation>
    </message>
    <message>
        <source>График сохранён: %1</source>
        <translation>Chart saved: %1</translation>
    </message>
    <message>
        <source>Строк файла котировок не прочитано: %1</source>
        <translation>Lines of the quotes file not read: %1</translation>
    </message>
</context>
<context>
    <name>ReadBarExport</name>
    <message>
        <source>Не могу открыть файл</source>
        <translation>Cannot open file</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>%1
  ошибка: %2

</source>
        <translation>%1
  error: %2

</translation>
    </message>
    <message>
        <source>Количество</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Сумма</source>
        <translation>Sum</translation>
    </message>
    <message>
        <source>Средняя</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Прибыльные позиции</source>
        <translation>Winning trades</translation>
    </message>
    <message>
        <source>Убыточные позиции</source>
        <translation>Losing trades</translation>
    </message>
    <message>
        <source>  Итог: чистая %1
</source>
        <translation>  Total: net %1
</translation>
    </message>
    <message>
        <source>  По торговым сесиям
</source>
        <translation>  By trading session
</translation>
    </message>
    <message>
        <source>  График баланса: %1 точек</source>
        <translation>  Balance curve: %1 points</translation>
    </message>
    <message>
        <source>, последняя %1</source>
        <translation>, last %1</translation>
    </message>
    <message>
        <source>  График профита по валютам: %1

</source>
        <translation>  Cumulative profit by currency pair: %1

</translation>
    </message>
    <message>
        <source>
  Сумма результатов операций по дням
</source>
        <translation>
  Net result by weekday
</translation>
    </message>
    <message>
        <source>Пн</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>Вт</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>Ср</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>Чт</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>Пт</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>Количество приб. операций</source>
        <translation>Winning trades</translation>
    </message>
    <message>
        <source>Количество убыт. операций</source>
        <translation>Losing trades</translation>
    </message>
    <message>
        <source>Суммарный профит</source>
        <translation>Total profit</translation>
    </message>
    <message>
        <source>Суммарный убыток</source>
        <translation>Total loss</translation>
    </message>
    <message>
        <source>
  Усредненные значения по валютным парам
</source>
        <translation>
  Averages by currency pair
</translation>
    </message>
    <message>
        <source>  Точек: риск-менеджмент %1, мани-менеджмент %2, недоборы %3

</source>
        <translation>  Points: risk management %1, money management %2, shortfall %3

</translation>
    </message>
    <message>
        <source>
  Таблица распределения исходов
</source>
        <translation>
  Outcome distribution
</translation>
    </message>
    <message>
        <source>  Группы результатов
</source>
        <translation>  Result groups
</translation>
    </message>
    <message>
        <source>
  Число серий профитов
</source>
        <translation>
  Winning streaks
</translation>
    </message>
    <message>
        <source>  Число серий убытков
</source>
        <translation>  Losing streaks
</translation>
    </message>
    <message>
        <source>На графике</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>%1
  %2, файл %3 (версия %4)
</source>
        <translation>%1
  %2, file %3 (version %4)
</translation>
    </message>
    <message>
        <source>  Свечей: 0
</source>
        <translation>  Bars: 0
</translation>
    </message>
    <message>
        <source>  Свечей: %1, %2 .. %3 UTC
</source>
        <translation>  Bars: %1, %2 .. %3 UTC
</translation>
    </message>
    <message>
        <source>%1 по %2</source>
        <translation>%1 at %2</translation>
    </message>
    <message>
        <source>  Открытие (%1): %2; стоп %3; тейк %4
  Закрытие: %5

</source>
        <translation>  Open (%1): %2; stop %3; take %4
  Close: %5

</translation>
    </message>
    <message>
        <source>нет сделки с таким тикетом</source>
        <translation>no trade with this ticket</translation>
    </message>
    <message>
        <source>Сделок</source>
        <translation>Trades</translation>
    </message>
    <message>
        <source>Итог</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Выигрышных, %</source>
        <translation>Winning, %</translation>
    </message>
    <message>
        <source>  Начальный депозит: %1   Доходность: %2%   Без доходности (счёт пуст): %3
</source>
        <translation>  Initial deposit: %1   Return: %2%   No return (account empty): %3
</translation>
    </message>
    <message>
        <source>  По месяцам, деньги
</source>
        <translation>  By month, money
</translation>
    </message>
    <message>
        <source>  По месяцам, %
</source>
        <translation>  By month, %
</translation>
    </message>
    <message>
        <source>  Дней со сделками: %1</source>
        <translation>  Days with trades: %1</translation>
    </message>
    <message>
        <source>, лучший %1 (%2), худший %3 (%4)</source>
        <translation>, best %1 (%2), worst %3 (%4)</translation>
    </message>
    <message>
        <source>
  По часам открытия
</source>
        <translation>
  By opening hour
</translation>
    </message>
    <message>
        <source>Час</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>  По времени удержания
</source>
        <translation>  By holding time
</translation>
    </message>
    <message>
        <source>Удержание</source>
        <translation>Holding</translation>
    </message>
    <message>
        <source>  Под пиком: %1 точек, глубже всего %2%, дольше всего %3 дн.
</source>
        <translation>  Below peak: %1 points, deepest %2%, longest %3 days
</translation>
    </message>
    <message>
        <source>Счёт: %1
</source>
        <translation>Account: %1
</translation>
    </message>
    <message>
        <source>%1
  Таймфреймы: %2
  Нет котировок: %3
  Сделок измерено: %4
</source>
        <translation>%1
  Timeframes: %2
  No quotes: %3
  Trades measured: %4
</translation>
    </message>
    <message>
        <source>%1
  %2, файл %3 (выгрузка, строк не прочитано: %4)
</source>
        <translation>%1
  %2, file %3 (export, lines not read: %4)
</translation>
    </message>
    <message>
        <source>все</source>
        <translation>all</translation>
    </message>
    <message>
        <source>Отбор: с %1 по %2, пары: %3, направление: %4 — сделок %5 из %6
</source>
        <translation>Filter: from %1 to %2, pairs: %3, direction: %4 — %5 of %6 trades
</translation>
    </message>
    <message>
        <source>Файл: %1
%2Сделок: %3
Валютные пары (%4): %5
%6
</source>
        <translation>File: %1
%2Trades: %3
Currency pairs (%4): %5
%6
</translation>
    </message>
</context>
<context>
    <name>ResultGridModel</name>
    <message>
        <source>Итого</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>Returns</name>
    <message>
        <source>не число</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>меньше нуля</source>
        <translation>below zero</translation>
    </message>
    <message>
        <source>Доходность</source>
        <translation>Returns</translation>
    </message>
    <message>
        <source>Янв</source>
        <translation>Jan</translation>
    </message>
    <message>
        <source>Фев</source>
        <translation>Feb</translation>
    </message>
    <message>
        <source>Мар</source>
        <translation>Mar</translation>
    </message>
    <message>
        <source>Апр</source>
        <translation>Apr</translation>
    </message>
    <message>
        <source>Май</source>
        <translation>May</translation>
    </message>
    <message>
        <source>Июн</source>
        <translation>Jun</translation>
    </message>
    <message>
        <source>Июл</source>
        <translation>Jul</translation>
    </message>
    <message>
        <source>Авг</source>
        <translation>Aug</translation>
    </message>
    <message>
        <source>Сен</source>
        <translation>Sep</translation>
    </message>
    <message>
        <source>Окт</source>
        <translation>Oct</translation>
    </message>
    <message>
        <source>Ноя</source>
        <translation>Nov</translation>
    </message>
    <message>
        <source>Дек</source>
        <translation>Dec</translation>
    </message>
    <message>
        <source>&lt; 1 мин</source>
        <translation>&lt; 1 min</translation>
    </message>
    <message>
        <source>1–5 мин</source>
        <translation>1–5 min</translation>
    </message>
    <message>
        <source>5–15 мин</source>
        <translation>5–15 min</translation>
    </message>
    <message>
        <source>15–60 мин</source>
        <translation>15–60 min</translation>
    </message>
    <message>
        <source>1–4 ч</source>
        <translation>1–4 h</translation>
    </message>
    <message>
        <source>4–24 ч</source>
        <translation>4–24 h</translation>
    </message>
    <message>
        <source>1–7 дн</source>
        <translation>1–7 d</translation>
    </message>
    <message>
        <source>&gt;= 7 дн</source>
        <translation>&gt;= 7 d</translation>
    </message>
    <message>
        <source>Дневной лимит убытка, %</source>
        <translation>Daily loss limit, %</translation>
    </message>
    <message>
        <source>Максимальный убыток, %</source>
        <translation>Maximum loss, %</translation>
    </message>
    <message>
        <source>Начальный баланс</source>
        <translation>Initial balance</translation>
    </message>
    <message>
        <source>не дата ГГГГ.ММ.ДД</source>
        <translation>not a date YYYY.MM.DD</translation>
    </message>
    <message>
        <source>не время ЧЧ:ММ:СС</source>
        <translation>not a time HH:MM:SS</translation>
    </message>
    <message>
        <source>закрыта раньше открытия</source>
        <translation>closed before it was opened</translation>
    </message>
    <message>
        <source>Год</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Пн</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>Вт</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>Ср</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>Чт</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>Пт</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>Сб</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>Вс</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>Дневной лимит убытка %1% = %2; максимальный убыток %3%: баланс не ниже %4</source>
        <translation>Daily loss limit %1% = %2; maximum loss %3%: balance not below %4</translation>
    </message>
    <message>
        <source>Убыточных дней нет</source>
        <translation>No losing days</translation>
    </message>
    <message>
        <source>Худший день: %1, убыток %2</source>
        <translation>Worst day: %1, loss %2</translation>
    </message>
    <message>
        <source>Дневной лимит нарушен: %1, убыток %2</source>
        <translation>Daily limit breached: %1, loss %2</translation>
    </message>
    <message>
        <source>Максимальный убыток превышен после сделки %1</source>
        <translation>Maximum loss exceeded after trade %1</translation>
    </message>
    <message>
        <source>лимиты не нарушены</source>
        <translation>limits not breached</translation>
    </message>
</context>
<context>
    <name>ReturnsTab</name>
    <message>
        <source>Январь</source>
        <translation>January</translation>
    </message>
    <message>
        <source>Февраль</source>
        <translation>February</translation>
    </message>
    <message>
        <source>Март</source>
        <translation>March</translation>
    </message>
    <message>
        <source>Апрель</source>
        <translation>April</translation>
    </message>
    <message>
        <source>Май</source>
        <translation>May</translation>
    </message>
    <message>
        <source>Июнь</source>
        <translation>June</translation>
    </message>
    <message>
        <source>Июль</source>
        <translation>July</translation>
    </message>
    <message>
        <source>Август</source>
        <translation>August</translation>
    </message>
    <message>
        <source>Сентябрь</source>
        <translation>September</translation>
    </message>
    <message>
        <source>Октябрь</source>
        <translation>October</translation>
    </message>
    <message>
        <source>Ноябрь</source>
        <translation>November</translation>
    </message>
    <message>
        <source>Декабрь</source>
        <translation>December</translation>
    </message>
    <message>
        <source>Месяцы и дни</source>
        <translation>Months and days</translation>
    </message>
    <message>
        <source>Графики</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>% / деньги</source>
        <translation>% / money</translation>
    </message>
    <message>
        <source>Итог по дням</source>
        <translation>Net result by day</translation>
    </message>
    <message>
        <source>Под пиком, % (падение от максимума счёта)</source>
        <translation>Below peak, % (drop from the account&apos;s high)</translation>
    </message>
    <message>
        <source>Итог по часу открытия</source>
        <translation>Net result by opening hour</translation>
    </message>
    <message>
        <source>%1 ч</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>Итог по времени удержания</source>
        <translation>Net result by holding time</translation>
    </message>
    <message>
        <source>Начальный баланс</source>
        <translation>Initial balance</translation>
    </message>
    <message>
        <source>Доходность %1%   без доходности (счёт пуст): %2   дольше всего под пиком: %3 дн.</source>
        <translation>Return %1%   no return (account empty): %2   longest below peak: %3 days</translation>
    </message>
    <message>
        <source>Щёлкните день в календаре: здесь будут его сделки</source>
        <translation>Click a day in the calendar to see its trades here</translation>
    </message>
    <message>
        <source>%1: сделок %2, итог %3, доходность %4%</source>
        <translation>%1: trades %2, total %3, return %4%</translation>
    </message>
    <message>
        <source>%1: сделок %2, итог %3, выигрышных %4%</source>
        <translation>%1: trades %2, total %3, winning %4%</translation>
    </message>
</context>
<context>
    <name>RiskResults</name>
    <message>
        <source>Риск-менеджмент/Мани -м-ент/недоборы</source>
        <translation>Risk</translation>
    </message>
    <message>
        <source>Вал. пара</source>
        <translation>Pair</translation>
    </message>
    <message>
        <source>Риск М</source>
        <translation>Risk M</translation>
    </message>
    <message>
        <source>Мани М</source>
        <translation>Money M</translation>
    </message>
    <message>
        <source>Недобор</source>
        <translation>Shortfall</translation>
    </message>
    <message>
        <source>баланс после сделки равен 0, доля риска не определена</source>
        <translation>balance after the trade is 0, the risk share is undefined</translation>
    </message>
</context>
<context>
    <name>RiskTab</name>
    <message>
        <source>Риск-менеджмент(TP/SL)</source>
        <translation>Risk management (TP/SL)</translation>
    </message>
    <message>
        <source>Мани-менеджмент(% риска в сделках)</source>
        <translation>Money management (% risked per trade)</translation>
    </message>
    <message>
        <source>Недоборы в пунктах</source>
        <translation>Shortfall in points</translation>
    </message>
    <message>
        <source>Усредненные значения по валютным парам</source>
        <translation>Averages by currency pair</translation>
    </message>
</context>
<context>
    <name>SelectRows</name>
    <message>
        <source>не дата ГГГГ.ММ.ДД</source>
        <translation>not a date YYYY.MM.DD</translation>
    </message>
</context>
<context>
    <name>SemicolonFormat</name>
    <message>
        <source>это не выписка: файл пуст</source>
        <translation>this is not a statement: the file is empty</translation>
    </message>
    <message>
        <source>это не выписка: в файле только пустые строки</source>
        <translation>this is not a statement: the file holds only empty lines</translation>
    </message>
    <message>
        <source>это не выписка: в начале файла есть нулевые байты — похоже на двоичный файл (картинку, архив, программу)</source>
        <translation>this is not a statement: the file starts with zero bytes — it looks like a binary file (a picture, an archive, a program)</translation>
    </message>
    <message>
        <source>это не выписка: в первых строках файла нет ни одного разделителя «;»</source>
        <translation>this is not a statement: the first lines of the file hold no separator “;”</translation>
    </message>
    <message>
        <source>в ячейке «;» или перевод строки</source>
        <translation>the cell holds “;” or a line break</translation>
    </message>
</context>
<context>
    <name>SessionStatistics</name>
    <message>
        <source>Статистика</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Смещение сервера(GTM)</source>
        <translation>Server offset (GMT)</translation>
    </message>
    <message>
        <source>Начальный баланс</source>
        <translation>Initial balance</translation>
    </message>
    <message>
        <source>Азиатская(0-6 GTM)</source>
        <translation>Asian (0-6 GMT)</translation>
    </message>
    <message>
        <source>Азиатско-Европейская(6-9)</source>
        <translation>Asian-European (6-9)</translation>
    </message>
    <message>
        <source>Европейская(9-13:30)</source>
        <translation>European (9-13:30)</translation>
    </message>
    <message>
        <source>Европейско-американская(13:30-15:30)</source>
        <translation>European-American (13:30-15:30)</translation>
    </message>
    <message>
        <source>Американская(15:30-20)</source>
        <translation>American (15:30-20)</translation>
    </message>
    <message>
        <source>Сделок</source>
        <translation>Trades</translation>
    </message>
    <message>
        <source>Прибыльных</source>
        <translation>Winning</translation>
    </message>
    <message>
        <source>Прибыль</source>
        <translation>Profit</translation>
    </message>
    <message>
        <source>Макс</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Средняя</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Убыточных</source>
        <translation>Losing</translation>
    </message>
    <message>
        <source>Убыток</source>
        <translation>Loss</translation>
    </message>
    <message>
        <source>Профит фактор</source>
        <translation>Profit factor</translation>
    </message>
    <message>
        <source>не время ЧЧ:ММ:СС</source>
        <translation>not a time HH:MM:SS</translation>
    </message>
</context>
<context>
    <name>SignalsTab</name>
    <message>
        <source>обновить</source>
        <translation>refresh</translation>
    </message>
    <message>
        <source>назад</source>
        <translation>back</translation>
    </message>
</context>
<context>
    <name>StatementFileFilter</name>
    <message>
        <source>Все выписки (%1)</source>
        <translation>All statements (%1)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Выписка с разделителем ;</source>
        <translation>Semicolon statement (;)</translation>
    </message>
    <message>
        <source>Отчёт терминала (HTML)</source>
        <translation>Terminal report (HTML)</translation>
    </message>
    <message>
        <source>Отчёт MetaTrader 5 (Excel)</source>
        <translation>MetaTrader 5 report (Excel)</translation>
    </message>
</context>
<context>
    <name>StatementImport</name>
    <message>
        <source>импорт отменён</source>
        <translation>import cancelled</translation>
    </message>
    <message>
        <source>в файле HTML нет таблицы закрытых сделок (Closed Transactions) — это не выписка по счёту из терминала</source>
        <translation>the HTML file has no table of closed trades (Closed Transactions) — it is not an account statement from the terminal</translation>
    </message>
    <message>
        <source>это папка, а не файл выписки</source>
        <translation>this is a folder, not a statement file</translation>
    </message>
    <message>
        <source>это не обычный файл (канал, сокет или устройство) — выписка читается только из файла</source>
        <translation>this is not a regular file (a pipe, socket or device) — a statement is read only from a file</translation>
    </message>
    <message>
        <source>файл стал короче, пока его читали (его переписывает другая программа?) — откройте его ещё раз</source>
        <translation>the file got shorter while it was being read (is another program rewriting it?) — open it again</translation>
    </message>
</context>
<context>
    <name>StatisticsTab</name>
    <message>
        <source>Прибыльные позиции</source>
        <translation>Winning trades</translation>
    </message>
    <message>
        <source>Убыточные позиции</source>
        <translation>Losing trades</translation>
    </message>
    <message>
        <source>Количество </source>
        <translation>Count </translation>
    </message>
    <message>
        <source>Сумма</source>
        <translation>Sum</translation>
    </message>
    <message>
        <source>Средняя</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Итог</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Чистая</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>График баланса</source>
        <translation>Balance curve</translation>
    </message>
    <message>
        <source>По торговым сесиям</source>
        <translation>By trading session</translation>
    </message>
</context>
<context>
    <name>Streaks</name>
    <message>
        <source>Серии</source>
        <translation>Streaks</translation>
    </message>
    <message>
        <source>Вал.Пары</source>
        <translation>Pairs</translation>
    </message>
    <message>
        <source>Итого</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>StreaksTab</name>
    <message>
        <source>Число серий профитов</source>
        <translation>Winning streaks</translation>
    </message>
    <message>
        <source>Число серий убытков</source>
        <translation>Losing streaks</translation>
    </message>
    <message>
        <source>В данной таблице номер столбца это длинна серии, а в ячейке число найденных  серий такой длинны</source>
        <translation>In this table the column number is the streak length and the cell is the number of streaks of that length</translation>
    </message>
</context>
<context>
    <name>SummaryTab</name>
    <message>
        <source>Баланс счёта, затенены просадки</source>
        <translation>Account balance, drawdowns shaded</translation>
    </message>
    <message>
        <source>Просадки счёта</source>
        <translation>Account drawdowns</translation>
    </message>
    <message>
        <source>Как в терминале (без поздних вводов и выводов)</source>
        <translation>As in the terminal (without later deposits/withdrawals)</translation>
    </message>
    <message>
        <source>Баланс счёта</source>
        <translation>Account balance</translation>
    </message>
    <message>
        <source>Счёт: %1</source>
        <translation>Account: %1</translation>
    </message>
</context>
<context>
    <name>WebLinks</name>
    <message>
        <source>Не удалось открыть браузер. Откройте этот адрес вручную:
%1</source>
        <translation>Could not start the browser. Open this address yourself:
%1</translation>
    </message>
</context>
<context>
    <name>WeekdayResults</name>
    <message>
        <source>По рабочим дням</source>
        <translation>Weekdays</translation>
    </message>
    <message>
        <source>Вал. пара</source>
        <translation>Pair</translation>
    </message>
    <message>
        <source>Понедельник</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>Вторник</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>Среда</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>Четверг</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>Пятница</source>
        <translation>Friday</translation>
    </message>
</context>
<context>
    <name>WeekdayTab</name>
    <message>
        <source>Количество приб. операци&lt;br&gt; 1-пон 5-пятн</source>
        <translation>Winning trades&lt;br&gt; 1-Mon 5-Fri</translation>
    </message>
    <message>
        <source>Количество убыт. операци&lt;br&gt; 1-пон 5-пятн</source>
        <translation>Losing trades&lt;br&gt; 1-Mon 5-Fri</translation>
    </message>
    <message>
        <source>Суммарный профит&lt;br&gt; 1-пон 5-пятн</source>
        <translation>Total profit&lt;br&gt; 1-Mon 5-Fri</translation>
    </message>
    <message>
        <source>Суммарный убыток &lt;br&gt;1-пон 5-пятн</source>
        <translation>Total loss&lt;br&gt; 1-Mon 5-Fri</translation>
    </message>
    <message>
        <source>Сумма результатов операций  по дням</source>
        <translation>Net result by weekday</translation>
    </message>
    <message>
        <source>Расчитать</source>
        <translation>Calculate</translation>
    </message>
</context>
<context>
    <name>XlsxSheets</name>
    <message>
        <source>файл Excel повреждён: %1</source>
        <translation>the Excel file is damaged: %1</translation>
    </message>
    <message>
        <source>не найдено оглавление архива zip — файл обрезан или это не файл Excel</source>
        <translation>the zip archive has no table of contents — the file is cut short or not an Excel file</translation>
    </message>
    <message>
        <source>нет части «%1»</source>
        <translation>no part “%1”</translation>
    </message>
    <message>
        <source>часть «%1» не распаковывается</source>
        <translation>part “%1” cannot be unpacked</translation>
    </message>
    <message>
        <source>файл Excel не прочитан: часть «%1» содержит объявление документа (DOCTYPE), какого в файлах Excel не бывает</source>
        <translation>the Excel file was not read: part “%1” holds a document type declaration (DOCTYPE), which Excel files never have</translation>
    </message>
    <message>
        <source>часть «%1», строка %2: %3</source>
        <translation>part “%1”, line %2: %3</translation>
    </message>
    <message>
        <source>файл Excel не прочитан: часть «%1» распаковывается больше чем в %2 МБ — так сжимают только поддельные файлы</source>
        <translation>the Excel file was not read: part “%1” unpacks to more than %2 MB — only forged files are packed like that</translation>
    </message>
    <message>
        <source>часть «%1» испорчена (не сходится контрольная сумма)</source>
        <translation>part “%1” is damaged (its checksum does not match)</translation>
    </message>
    <message>
        <source>лист «%1», ячейка в строке %2 ссылается на строку №%3, а их %4</source>
        <translation>sheet “%1”, a cell in row %2 refers to string no. %3 of %4</translation>
    </message>
    <message>
        <source>в архиве нет книги Excel (%1) — это не файл Excel</source>
        <translation>the archive has no Excel workbook (%1) — it is not an Excel file</translation>
    </message>
    <message>
        <source>лист «%1» обрывается</source>
        <translation>sheet “%1” is cut short</translation>
    </message>
</context>
</TS>
