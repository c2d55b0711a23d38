// The opening deals of a Trade History Report, kept with the statement beside its trades.
#pragma once

#include <QString>

#include <vector>

/// An opening deal: what it cost (its commission) belongs to no trade, yet the terminal counts
/// it in Gross Loss and puts it on its balance curve.
struct Mt5OpeningDeal {
    QString ticket;
    QString time;      ///< "YYYY.MM.DD HH:MM:SS"
    double amount = 0; ///< commission + fee + swap + profit: what it added to the balance
    /// How many closing deals the Deals table lists before it: it comes after that many trades
    /// of the table.
    int closingDealsBefore = 0;
};

/// What the terminal's figures take beyond the trades: where its balance curve starts, the
/// opening deals on it, and what the positions still open add to the equity.
struct Mt5OpeningDeals {
    /// The balance before the report's first buy or sell deal (deposits before it included).
    double balanceBefore = 0;
    std::vector<Mt5OpeningDeal> deals; ///< in Deals order
    /// Profit + swap of the positions still open when the report was made: Equity = Balance +
    /// this + credit.
    double openPositionsResult = 0;
};
