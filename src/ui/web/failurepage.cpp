// The failure page: small enough for the 86-pixel banner strip.
#include "web/failurepage.h"

#include <QCoreApplication>

// Builds the whole page in one string with its style inline: a title, a line naming the address
// that failed inside a span with id "address", and a "retry" link back to that same address.
QString FailurePageHtml(const QUrl &url)
{
    // The address is escaped once and used both as text and inside the href attribute. An "&"
    // becomes "&amp;" and a quote can't end the attribute.
    const QString address = url.toString().toHtmlEscaped();
    const QString title = QCoreApplication::translate("FailurePage", "Страница недоступна");
    // Pieces joined rather than filled in with arg(): an address may hold "%1" of its own.
    const QString failed =
        QCoreApplication::translate("FailurePage", "Не удалось загрузить %1.")
            .arg(QStringLiteral("<span id=\"address\">") + address + QStringLiteral("</span>"));
    // The lang attribute is itself a translated string, so a translated build marks the page with
    // its own language code.
    return QStringLiteral("<!DOCTYPE html><html lang=\"") +
           QCoreApplication::translate("FailurePage", "ru", "language code of the page") +
           QStringLiteral("\"><head><meta charset=\"utf-8\"><title>") + title +
           QStringLiteral("</title><style>"
                          "body { font: 12px sans-serif; color: #333; background: #f4f4f4; "
                          "margin: 8px; }"
                          "h1 { font-size: 14px; margin: 0 0 4px; }"
                          "p { margin: 0 0 4px; }"
                          "</style></head><body><h1>") +
           title + QStringLiteral("</h1><p>") + failed +
           QStringLiteral("</p><p><a id=\"retry\" href=\"") + address + QStringLiteral("\">") +
           QCoreApplication::translate("FailurePage", "Повторить") +
           QStringLiteral("</a></p></body></html>");
}
