#include "ui/test_probe.hpp"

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

}  // namespace vantrel::tests
