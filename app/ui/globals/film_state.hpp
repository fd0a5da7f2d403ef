/*
 * Film LUT status goes out to QML as properties, and QML's requests come back through callbacks.
 * Each invokable only forwards to the callback declared beside it and touches no property here, so
 * progress and flags stay as they are until their setters are called. The handlers therefore carry
 * the work and report its state.
 */
#pragma once
// Film-simulation LUT state.
#include "app/ui/globals/callback.hpp"
#include "app/ui/globals/members.hpp"
#include "app/ui/globals/property.hpp"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vantrel::ui::globals {

class FilmState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(bool, downloading)
    VANTREL_UI_PROPERTY(bool, download_failed)
    VANTREL_UI_PROPERTY(bool, luts_missing)
    VANTREL_UI_PROPERTY(QString, vendor_name)
    VANTREL_UI_PROPERTY(float, download_progress)
    VANTREL_UI_PROPERTY(bool, reloading)
    VANTREL_UI_PROPERTY(bool, download_prompt_open)

public:
    // No default constructor: QML must take the record's instance (create), not make its own.
    explicit FilmState(QObject* parent) : QObject(parent) {}
    static FilmState* create(QQmlEngine* qml, QJSEngine* js);

    Q_INVOKABLE void download_profiles() { download_profiles_callback.invoke(); }
    Callback<> download_profiles_callback;
    Q_INVOKABLE void reload_luts() { reload_luts_callback.invoke(); }
    Callback<> reload_luts_callback;
    // QML hands over an int but the callback takes a quint8, so the value wraps modulo 256: 1
    // stays 1, 256 arrives as 0.
    Q_INVOKABLE void reload_luts_now(int now) { reload_luts_now_callback.invoke(static_cast<quint8>(now)); }
    Callback<quint8> reload_luts_now_callback;
    Q_INVOKABLE void answer_download_prompt(int download) { answer_download_prompt_callback.invoke(static_cast<quint8>(download)); }
    Callback<quint8> answer_download_prompt_callback;
};

}  // namespace vantrel::ui::globals
