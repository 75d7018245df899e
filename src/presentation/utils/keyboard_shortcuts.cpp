#include "presentation/utils/keyboard_shortcuts.h"

#include "presentation/localization/localization.h"

#include <QCoreApplication>

const QKeySequence KeyboardShortcuts::users(Qt::CTRL | Qt::Key_1);
const QKeySequence KeyboardShortcuts::reports(Qt::CTRL | Qt::Key_2);
const QKeySequence KeyboardShortcuts::workflows(Qt::CTRL | Qt::Key_3);
const QKeySequence KeyboardShortcuts::checklists(Qt::CTRL | Qt::Key_4);
const QKeySequence KeyboardShortcuts::search(Qt::CTRL | Qt::Key_F);
const QKeySequence KeyboardShortcuts::refresh(Qt::Key_F5);
const QKeySequence KeyboardShortcuts::help(Qt::Key_F1);
const QKeySequence KeyboardShortcuts::newBundle(Qt::CTRL | Qt::Key_N);
const QKeySequence KeyboardShortcuts::saveStep(Qt::CTRL | Qt::Key_S);

namespace {
QString shown(const QKeySequence& keys) {
    return keys.toString(QKeySequence::NativeText);
}
QString shown(Qt::Key key) {
    return QKeySequence(key).toString(QKeySequence::NativeText);
}
// The Ctrl modifier on its own, named as Qt names it inside a key sequence ("Strg" in German);
// Qt::Key_Control alone would read "Control".
QString ctrlName() {
    return QCoreApplication::translate("QShortcut", "Ctrl");
}
} // namespace

QList<KeyboardShortcuts::Group> KeyboardShortcuts::groups() {
    const QString arrows = shown(Qt::Key_Up) + QStringLiteral(" ") + shown(Qt::Key_Down) + QStringLiteral(" ") +
                           shown(Qt::Key_Left) + QStringLiteral(" ") + shown(Qt::Key_Right);
    // The folder grids: the arrows, the ends and a screen up or down.
    const QString tileKeys = arrows + QStringLiteral(" ") + shown(Qt::Key_Home) + QStringLiteral(" ") +
                             shown(Qt::Key_End) + QStringLiteral(" ") + shown(Qt::Key_PageUp) + QStringLiteral(" ") +
                             shown(Qt::Key_PageDown);
    return {
        {translate("shortcuts_home"),
         {
             {shown(users), translate("shortcut_users")},
             {shown(reports), translate("shortcut_reports")},
             {shown(workflows), translate("shortcut_workflows")},
             {shown(checklists), translate("shortcut_checklists")},
             {shown(search), translate("shortcut_search")},
             {shown(refresh), translate("shortcut_refresh")},
             {shown(help), translate("shortcut_help")},
         }},
        {translate("shortcuts_lists"),
         {
             {shown(Qt::Key_Tab) + QStringLiteral(", ") + arrows, translate("shortcut_move")},
             {shown(Qt::Key_Return), translate("shortcut_open")},
         }},
        {translate("shortcuts_bundles"),
         {
             {shown(newBundle), translate("shortcut_new_bundle")},
             {tileKeys, translate("shortcut_move_tiles")},
             {shown(Qt::Key_Return) + QStringLiteral(", ") + shown(Qt::Key_Space), translate("shortcut_open_bundle")},
             {shown(Qt::Key_Delete), translate("shortcut_delete_bundle")},
             {shown(Qt::Key_Delete) + QStringLiteral(", ") + shown(Qt::Key_Backspace),
              translate("shortcut_remove_chosen_file")},
             {arrows + QStringLiteral(", ") + shown(Qt::Key_Return), translate("shortcut_pick_days")},
         }},
        {translate("shortcuts_workflows"),
         {
             {tileKeys, translate("shortcut_move_tiles")},
             {shown(Qt::Key_Return) + QStringLiteral(", ") + shown(Qt::Key_Space), translate("shortcut_open_workflow")},
             {shown(Qt::Key_Delete), translate("shortcut_delete_workflow")},
         }},
        {translate("shortcuts_bundle_window"),
         {
             {arrows + QStringLiteral(", ") + shown(Qt::Key_Return), translate("shortcut_open_picture")},
             {shown(QKeySequence(QKeySequence::SelectAll)) + QStringLiteral(", ") + shown(Qt::Key_Space) +
                  QStringLiteral(", ") + ctrlName() + QLatin1Char('/') + shown(Qt::Key_Shift) + QStringLiteral(" + ") + translate("shortcut_click"),
              translate("shortcut_mark_pictures")},
             {shown(Qt::Key_Delete), translate("shortcut_archive_pictures")},
             {shown(QKeySequence(Qt::CTRL | Qt::Key_Return)), translate("shortcut_restore_pictures")},
         }},
        {translate("shortcuts_preview"),
         {
             {shown(Qt::Key_Left) + QStringLiteral(" ") + shown(Qt::Key_Right), translate("shortcut_preview_page")},
             {shown(Qt::Key_Plus) + QStringLiteral(" ") + shown(Qt::Key_Minus), translate("shortcut_preview_zoom")},
             {shown(Qt::Key_R), translate("shortcut_preview_rotate")},
             {shown(QKeySequence(QKeySequence::Copy)), translate("shortcut_preview_copy")},
         }},
        {translate("shortcuts_steps_editor"),
         {
             {shown(saveStep), translate("shortcut_save_step")},
             {shown(Qt::Key_Up) + QStringLiteral(" ") + shown(Qt::Key_Down) + QStringLiteral(", ") +
                  shown(Qt::Key_Return),
              translate("shortcut_choose_step")},
             {shown(QKeySequence(Qt::CTRL | Qt::Key_Up)) + QStringLiteral(" ") +
                  shown(QKeySequence(Qt::CTRL | Qt::Key_Down)),
              translate("shortcut_move_step")},
             {QStringLiteral("F R C A T, S"), translate("shortcut_annotation_modes")},
             {shown(QKeySequence(Qt::CTRL | Qt::Key_Z)), translate("shortcut_undo")},
             {shown(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)) + QStringLiteral(", ") +
                  shown(QKeySequence(Qt::CTRL | Qt::Key_Y)),
              translate("shortcut_redo")},
             {shown(Qt::Key_Delete), translate("shortcut_delete_shape")},
             {shown(Qt::Key_Escape), translate("shortcut_cancel_or_close")},
         }},
        {translate("shortcuts_checklists"),
         {
             {shown(Qt::Key_Return) + QStringLiteral(", ") + shown(Qt::Key_Space), translate("shortcut_open_checklist")},
             {shown(Qt::Key_Space), translate("shortcut_toggle_checklist")},
             {shown(Qt::Key_Return), translate("shortcut_submit_checklist")},
         }},
        {translate("shortcuts_dialogs"),
         {
             {shown(Qt::Key_Return), translate("shortcut_confirm")},
             {shown(Qt::Key_Escape), translate("shortcut_close")},
         }},
    };
}
