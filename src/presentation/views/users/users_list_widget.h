#pragma once

#include "models/modules/user/user_entity.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>

class AddUserWidget;
class LoadFailurePlaceholder;
class NoElementsPlaceholder;
class NoSearchPlaceholder;
class ProgressSpinnerWidget;
class QLabel;
class QVBoxLayout;
class SimpleButtonWidget;
class UserWidget;
class UsersController;

// The scrolling column of the users screen: for a supervisor the "create_user" card first,
// then one card per loaded user, loading further pages as the user scrolls (the controller's
// loader is attached to it). Without rows it shows why: a spinner while the first page is on
// its way, the failure with a retry button when it could not be had, the no-result message
// after a search, otherwise the empty-list message.
//
// Keyboard: the rows are in the Tab chain after chainAfter(); the arrow keys, Home and End
// move between them; Enter on a card opens the editor (supervisors only).
class UsersListWidget : public QScrollArea {
    Q_OBJECT
public:
    enum class State { loading, failure, noResult, empty, list };
    Q_ENUM(State)

    static constexpr int sideMargin = 24;
    static constexpr int rowGap = 10;

    explicit UsersListWidget(UsersController& controller, QWidget* parent = nullptr);
    ~UsersListWidget() override;

    State state() const { return m_state; }
    // Shown only while a supervisor is signed in.
    AddUserWidget* addUserWidget() const { return m_addUser; }
    QList<UserWidget*> cards() const { return m_cards; }
    NoElementsPlaceholder* emptyPlaceholder() const { return m_empty; }
    NoSearchPlaceholder* noSearchPlaceholder() const { return m_noSearch; }
    LoadFailurePlaceholder* failurePlaceholder() const { return m_failure; }
    ProgressSpinnerWidget* spinner() const { return m_spinner; }
    // A later page that could not be loaded, below the rows.
    QWidget* pageFailureRow() const { return m_pageFailure; }
    SimpleButtonWidget* pageRetryButton() const { return m_pageRetry; }

    // The rows the keyboard visits, top first (hidden ones left out).
    QList<QWidget*> focusRows() const;
    // Puts the list's controls into the Tab chain right after `previous`.
    void chainAfter(QWidget* previous);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void syncCards(const QList<UserEntity>& users);
    void updateState();
    void applySignedInUser();
    void retranslate();
    void relinkFocusChain();
    void openEditor(std::optional<UserEntity> user, bool isNewUser);
    void retry();

    QPointer<UsersController> m_controller;
    QWidget* m_content;
    QVBoxLayout* m_column;
    AddUserWidget* m_addUser;
    QWidget* m_stateArea;
    QWidget* m_loading;
    ProgressSpinnerWidget* m_spinner;
    NoElementsPlaceholder* m_empty;
    NoSearchPlaceholder* m_noSearch;
    LoadFailurePlaceholder* m_failure;
    QWidget* m_footer;
    ProgressSpinnerWidget* m_pageSpinner;
    QWidget* m_pageFailure;
    QLabel* m_pageFailureText;
    SimpleButtonWidget* m_pageRetry;
    QList<UserWidget*> m_cards;
    QPointer<QWidget> m_focusAnchor;
    bool m_canEdit = false;
    State m_state = State::loading;
};
