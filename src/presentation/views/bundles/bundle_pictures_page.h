#pragma once

#include "models/modules/bundle/bundle_entity.h"
#include "models/modules/bundle/bundle_type.h"
#include "models/modules/bundle/picture_entity.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class AddImagesButtonWidget;
class BundleController;
class BundleTagWidget;
class DeleteConfirmWidget;
class DropDownMenuWidget;
class OneRequestAtATime;
class PictureGridWidget;
class QLabel;
class RoundIconWidget;

// The window of one bundle: its pictures as tiles with their states, and along the top the
// bundle's figures and actions -- solve the bundle, add pictures, open the archive, download as
// PDF or ZIP, rename and delete (the last two for a super administrator).
//
// The window works with the bundle record it was opened with; a rename from the title tab
// changes the name every later action uses. Pictures can be marked (Ctrl/Shift-press, Ctrl+A)
// and archived together (Delete, after a question). Every failure shows the server's message.
class BundlePicturesPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int headerHeight = 86;
    static constexpr int controlGap = 5;

    BundlePicturesPage(BundleController& controller, BundleEntity bundle, BundleType type, QWidget* parent = nullptr);

    const QString& bundleName() const { return m_bundle.name; }
    // After a rename that leaves the window open.
    void setBundleName(const QString& name);
    // The title tab's rename: the window stays open and later actions use the new name. An empty
    // or unchanged name sends nothing.
    void renameFromTitle(const QString& newName);
    // Uploads dropped files into the bundle, as the add-pictures button does.
    void addFiles(const QStringList& files);

    PictureGridWidget* grid() const { return m_grid; }
    QLabel* figuresLabel() const { return m_figures; }
    BundleTagWidget* solveButton() const { return m_solve; }
    AddImagesButtonWidget* addButton() const { return m_add; }
    RoundIconWidget* archiveButton() const { return m_archive; }
    DropDownMenuWidget* downloadMenu() const { return m_download; }
    RoundIconWidget* renameButton() const { return m_rename; }
    RoundIconWidget* deleteButton() const { return m_delete; }
    DeleteConfirmWidget* confirmation() const;

    // The actions, as their controls run them.
    void openPreview(int index);
    // Asks, then archives the marked pictures, or the one at `index` when none is marked.
    void askToArchive(int index);
    void restore(int index);
    void solveBundle();
    void openArchive();
    void downloadPdf();
    void downloadZip();
    void rename();
    void askToDeleteBundle();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<> archive(QPointer<BundlePicturesPage> self, QPointer<DeleteConfirmWidget> confirm,
                                 QStringList names);
    static QCoro::Task<> restoreNames(QPointer<BundlePicturesPage> self, QStringList names);
    static QCoro::Task<> solve(QPointer<BundlePicturesPage> self);
    static QCoro::Task<> deleteBundle(QPointer<BundlePicturesPage> self, QPointer<DeleteConfirmWidget> confirm);
    static QCoro::Task<> applyRename(QPointer<BundlePicturesPage> self, QString newName, bool closeAfter);

    QList<PictureEntity> storedPictures() const;
    void showPictures();
    void updateControls();
    void retranslate();
    void closeWindow();

    QPointer<BundleController> m_controller;
    BundleEntity m_bundle;
    BundleType m_type;
    bool m_superAdmin = false;
    OneRequestAtATime* m_requests = nullptr;
    bool m_focusedOnce = false;
    QLabel* m_figures = nullptr;
    BundleTagWidget* m_solve = nullptr;
    AddImagesButtonWidget* m_add = nullptr;
    RoundIconWidget* m_archive = nullptr;
    DropDownMenuWidget* m_download = nullptr;
    RoundIconWidget* m_rename = nullptr;
    RoundIconWidget* m_delete = nullptr;
    PictureGridWidget* m_grid = nullptr;
    QPointer<DeleteConfirmWidget> m_confirm;
};
