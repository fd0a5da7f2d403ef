#include "ui/test_probe.hpp"

#include "app/ui/globals/ui_globals.hpp"

#include <QQmlEngine>

namespace vantrel::tests {

TestProbe::TestProbe(QObject* parent) : QObject(parent), capture_(std::make_unique<base::log::Capture>()) {}
TestProbe::~TestProbe() = default;

QStringList TestProbe::log_lines() const {
    QStringList out;
    for (const auto& line : capture_->lines())
        out << QString::fromStdString(line.target + ": " + line.message);
    return out;
}

void TestProbe::clear_log() { capture_->clear(); }

bool TestProbe::logged(const QString& target, const QString& text) const {
    return capture_->contains(target.toStdString(), text.toStdString());
}

bool TestProbe::is_record_global(QObject* global) const {
    QQmlEngine* engine = qmlEngine(global);
    if (!engine) engine = qobject_cast<QQmlEngine*>(parent());
    return engine && ui::globals::UiGlobals::of(*engine).owns(global);
}

}  // namespace vantrel::tests
