/*
 * Answers the about page's properties with texts fixed at build time, except the Qt version.
 */
#include "app/ui/settings/about_facts.hpp"

#include <QtGlobal>

namespace vantrel::ui::settings {

QString AboutFacts::website_host() { return QStringLiteral(VANTREL_WEBSITE_HOST); }

QString AboutFacts::copyright() { return QStringLiteral("© 2026 The VANTReL developers"); }

QString AboutFacts::toolkit_name() { return QStringLiteral("Qt Quick"); }

// qVersion() reports the Qt library loaded at run time, which can differ from the one compiled
// against.
QString AboutFacts::toolkit_version() { return QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())); }

QString AboutFacts::toolkit_address() { return QStringLiteral("https://www.qt.io"); }

}  // namespace vantrel::ui::settings
