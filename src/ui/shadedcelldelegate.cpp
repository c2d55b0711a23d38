// Shaded cell painting for the order list and the result grids.
#include "shadedcelldelegate.h"

#include "roles.h"

#include <QColor>
#include <QPainter>

void ShadedCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const QColor fill = index.data(ShadeRole).value<QColor>();
    if (!fill.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->fillRect(option.rect, fill);
    painter->setPen(Qt::black);
    painter->setFont(option.font);
    // The cell's own alignment (numbers to the right), 3 pixels in from its edge.
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    const Qt::Alignment horizontal =
        alignment.isValid() ? Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask
                            : Qt::AlignLeft;
    painter->drawText(option.rect.adjusted(3, 0, -3, 0), horizontal | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}
