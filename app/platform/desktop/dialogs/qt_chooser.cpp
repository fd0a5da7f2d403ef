#include "app/platform/desktop/dialogs/qt_chooser.hpp"

#include "app/platform/desktop/dialogs/host_window.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"

#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QVariant>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace vantrel::platform::desktop::dialogs {
namespace {

// QFileDialogOptions::DontUseNativeDialog: a platform theme could otherwise hand the dialog to
// the very desktop service that just failed.
constexpr int kDontUseNativeDialog = 0x8;

QString qtext(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QUrl folder_url(const std::filesystem::path& folder) {
    return QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(folder.native())));
}

std::filesystem::path local_path(const QUrl& url) {
    const QByteArray bytes = QFile::encodeName(url.toLocalFile());
    return std::filesystem::path(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Where a dialog without a starting folder opens: the pictures folder, else home.
std::filesystem::path default_folder() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    std::error_code ec;
    const std::filesystem::path pictures = std::filesystem::path(home) / "Pictures";
    return std::filesystem::is_directory(pictures, ec) ? pictures : std::filesystem::path(home);
}

// The item named `name` in the window's visual tree (pop-ups are drawn in its overlay).
QQuickItem* item_named(QQuickItem* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = item_named(child, name)) return found;
    return nullptr;
}

// The pop-up Qt's dialog is drawn in, found by its list of files or folders.
QQuickItem* dialog_popup_item(QQuickWindow* window, bool folder) {
    QQuickItem* up = item_named(window->contentItem(),
                                folder ? QStringLiteral("folderDialogListView") : QStringLiteral("fileDialogListView"));
    while (up && !QByteArray(up->metaObject()->className()).contains("PopupItem")) up = up->parentItem();
    return up;
}

constexpr const char* kKeptPlain = "vantrel_texts_kept_plain";
constexpr int kPlainText = 0;  // Text.PlainText

// Qt's dialog shows file and folder names in texts that read markup: a file named
// "<img src=…>.jpg" would be drawn as an image and its source fetched. Every text of its pop-up
// is made plain, and so are those of the rows it makes later, as a folder loads or scrolls.
void keep_texts_plain(QQuickItem* item) {
    if (!item) return;
    if (item->inherits("QQuickText") && item->property("textFormat").toInt() != kPlainText)
        item->setProperty("textFormat", kPlainText);
    if (!item->property(kKeptPlain).toBool()) {
        item->setProperty(kKeptPlain, true);
        QObject::connect(item, &QQuickItem::childrenChanged, item, [item] {
            for (QQuickItem* child : item->childItems()) keep_texts_plain(child);
        });
    }
    for (QQuickItem* child : item->childItems()) keep_texts_plain(child);
}

// Qt's dialog draws its current row in the highlighted text colour over a pale blend of the
// highlight, which leaves the row all but invisible: that row is drawn in the normal text colour.
void keep_current_row_legible(QQuickItem* popup_item) {
    // The pop-up itself, whose colours its rows take.
    QObject* popup = popup_item ? popup_item->parent() : nullptr;
    auto* palette = popup ? popup->property("palette").value<QObject*>() : nullptr;
    if (!palette) return;
    palette->setProperty("highlightedText", palette->property("text"));
}

// Qt's file dialog doesn't ask before a save replaces a file, as the desktop's choosers do: this
// question does. Its answer comes as one signal, whichever button or key closed it. Its texts
// name a file and are shown as written: Qt's own message dialog would read them as markup.
const QByteArray kReplaceQuestion = QByteArrayLiteral(R"(import QtQuick
import QtQuick.Controls
Dialog {
    id: question
    signal answered(bool replace)
    property string text
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    width: Math.min(480, parent ? parent.width - 48 : 480)
    header: Label {
        text: question.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.bold: true
        padding: 16
        bottomPadding: 0
    }
    contentItem: Label {
        objectName: "replace_question_text"
        text: question.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
    standardButtons: Dialog.Yes | Dialog.No
    onAccepted: answered(true)
    onRejected: answered(false)
}
)");

// Carries the answer from the dialog's signals to `finish`, once.
class Relay : public QObject {
    Q_OBJECT

public:
    Relay(QObject* dialog, bool folder, bool save, QQuickItem* focused, Finish finish)
        : QObject(dialog), dialog_(dialog), folder_(folder), save_(save), focused_(focused), finish_(std::move(finish)) {}
    ~Relay() override {
        delete question_.data();
        end(std::nullopt);
    }

public Q_SLOTS:
    void accepted() {
        const QUrl url = dialog_->property(folder_ ? "selectedFolder" : "selectedFile").toUrl();
        if (!url.isLocalFile()) return rejected();
        std::filesystem::path chosen = local_path(url);
        std::error_code ec;
        if (save_ && std::filesystem::exists(chosen, ec)) return ask_replace(std::move(chosen));
        give_back_keyboard();
        end(std::move(chosen));
        dialog_->deleteLater();
    }
    void rejected() {
        give_back_keyboard();
        end(std::nullopt);
        dialog_->deleteLater();
    }
    // Yes: the file is the answer; anything else: back to choosing a name.
    void replace_answered(bool replace) {
        if (!question_ || !replacing_) return;
        question_->deleteLater();
        question_ = nullptr;
        std::filesystem::path chosen = std::move(*replacing_);
        replacing_.reset();
        if (!replace) {
            QMetaObject::invokeMethod(dialog_, "open");
            return;
        }
        give_back_keyboard();
        end(std::move(chosen));
        dialog_->deleteLater();
    }

private:
    void ask_replace(std::filesystem::path chosen) {
        auto* host = qobject_cast<QQuickItem*>(dialog_->parent());
        QQmlEngine* engine = qmlEngine(dialog_);
        QQmlComponent component(engine);
        component.setData(kReplaceQuestion, QUrl(QStringLiteral("qrc:/vantrel/fallback_replace_question.qml")));
        QObject* question = component.isReady() ? component.beginCreate(engine->rootContext()) : nullptr;
        if (!question) {
            // Without the question nothing is replaced unasked.
            base::log::error(kDialogsTarget, "Couldn't ask before replacing a file: {}",
                             component.errorString().trimmed().toStdString());
            return rejected();
        }
        question->setParent(host);
        // A pop-up is drawn over the item it is given.
        question->setProperty("parent", QVariant::fromValue(host));
        question->setObjectName(QString::fromLatin1(kReplaceQuestionName));
        question->setProperty("title", dialog_->property("title"));
        const QByteArray name = QByteArray::fromStdString(chosen.filename().native());
        question->setProperty("text", QStringLiteral("\"%1\" already exists. Replace it?").arg(QFile::decodeName(name)));
        component.completeCreate();
        question_ = question;
        replacing_ = std::move(chosen);
        QObject::connect(question, SIGNAL(answered(bool)), this, SLOT(replace_answered(bool)));
        QMetaObject::invokeMethod(question, "open");
    }

    // The keyboard goes back where it was (the window's shortcuts), not to the window's root.
    void give_back_keyboard() {
        if (focused_) focused_->forceActiveFocus();
    }
    void end(Answer answer) {
        if (!finish_) return;
        Finish finish = std::move(finish_);
        finish_ = nullptr;
        finish(std::move(answer));
    }

    QObject* dialog_;
    bool folder_;
    bool save_;
    QPointer<QQuickItem> focused_;
    Finish finish_;
    QPointer<QObject> question_;  // the replace question, while it is open
    std::optional<std::filesystem::path> replacing_;
};

// The last chooser failed too: logged, and said in the window when there is one.
void fail(QQuickWindow* window, const Finish& finish, const std::string& why) {
    base::log::error(kDialogsTarget, "Couldn't show a dialog: {}", why);
    if (window) {
        auto& dialogs = ui::globals::UiGlobals::of(*window).get<ui::globals::DialogsState>();
        dialogs.set_notice_title(QStringLiteral("Couldn't show a dialog"));
        dialogs.set_notice_text(QString::fromStdString(why));
        dialogs.set_notice_detail({});
        dialogs.set_notice_options(0);
        dialogs.set_notice_visible(true);
    }
    finish(std::nullopt);
}

}  // namespace

QStringList qt_name_filters(const DialogRequest& request) {
    QStringList out;
    for (const auto& filter : request.filters) {
        QStringList globs;
        for (const auto& extension : filter.extensions) {
            globs << "*." + qtext(extension);
            const QString upper = "*." + qtext(extension).toUpper();
            if (upper != globs.back()) globs << upper;
        }
        out << qtext(filter.name) + " (" + globs.join(' ') + ")";
    }
    return out;
}

void ask_qt(const DialogRequest& request, Finish finish) {
    QQuickWindow* window = host_window();
    if (!window) return fail(nullptr, finish, "there is no window to show it in");
    QQmlEngine* engine = qmlEngine(window);
    const bool folder = request.kind == DialogKind::choose_folder;
    QQmlComponent component(engine);
    component.setData(folder ? QByteArrayLiteral("import QtQuick.Dialogs\nFolderDialog {}\n")
                             : QByteArrayLiteral("import QtQuick.Dialogs\nFileDialog {}\n"),
                      QUrl(QStringLiteral("qrc:/vantrel/fallback_file_dialog.qml")));
    if (!component.isReady())
        return fail(window, finish, component.errorString().trimmed().toStdString());
    QObject* dialog = component.beginCreate(engine->rootContext());
    if (!dialog) return fail(window, finish, component.errorString().trimmed().toStdString());
    // Its parent decides the window it is drawn in.
    dialog->setParent(window->contentItem());
    dialog->setObjectName(QString::fromLatin1(kQtChooserName));
    if (request.title) dialog->setProperty("title", qtext(*request.title));
    if (!dialog->setProperty("options", kDontUseNativeDialog))
        base::log::warn(kDialogsTarget, "Qt's dialog may be the platform's: its options can't be set");
    const std::filesystem::path start = request.start_folder.value_or(default_folder());
    if (!start.empty()) dialog->setProperty("currentFolder", folder_url(start));
    // A folder dialog can take the folder it shows as it is.
    if (folder && !start.empty()) dialog->setProperty("selectedFolder", folder_url(start));
    if (!folder) {
        dialog->setProperty("fileMode", request.kind == DialogKind::save_file ? 2 : 0);
        // Qt's dialog would call its button "Open" in a save dialog too.
        if (request.kind == DialogKind::save_file) dialog->setProperty("acceptLabel", QStringLiteral("Save"));
        dialog->setProperty("nameFilters", qt_name_filters(request));
        if (request.suggested_name && !start.empty())
            dialog->setProperty("selectedFile", folder_url(start / *request.suggested_name));
    }
    component.completeCreate();
    // Answers once, also when the dialog goes away unanswered (the window closing).
    auto* relay = new Relay(dialog, folder, request.kind == DialogKind::save_file, window->activeFocusItem(), std::move(finish));
    QObject::connect(dialog, SIGNAL(accepted()), relay, SLOT(accepted()));
    QObject::connect(dialog, SIGNAL(rejected()), relay, SLOT(rejected()));
    QMetaObject::invokeMethod(dialog, "open");
    QQuickItem* popup_item = dialog_popup_item(window, folder);
    keep_current_row_legible(popup_item);
    keep_texts_plain(popup_item);
}

}  // namespace vantrel::platform::desktop::dialogs

#include "qt_chooser.moc"
