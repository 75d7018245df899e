#include "presentation/views/users/users_list_widget.h"

#include "core/controller_registry.h"
#include "presentation/common_widgets/load_failure_placeholder.h"
#include "presentation/common_widgets/no_elements_placeholder.h"
#include "presentation/common_widgets/no_search_placeholder.h"
#include "presentation/common_widgets/progress_spinner_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/utils/focus_chain.h"
#include "presentation/views/users/add_user_widget.h"
#include "presentation/views/users/user_editor_opener.h"
#include "presentation/views/users/user_widget.h"
#include "presentation/views/users/users_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QColor kSpinnerColor = AppColors::darkGrey;
constexpr int kSpinnerSize = 28;
constexpr int kSpinnerTopGap = 40;
constexpr int kScrollMargin = 10;
} // namespace

UsersListWidget::UsersListWidget(UsersController& controller, QWidget* parent)
    : QScrollArea(parent), m_controller(&controller) {
    setObjectName(QStringLiteral("usersList"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows take the keyboard, not the area around them.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("usersListContent"));
    m_content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(sideMargin, rowGap, sideMargin, sideMargin);
    m_column->setSpacing(rowGap);

    // Hidden until applySignedInUser has found a user with the right role.
    m_addUser = new AddUserWidget([this] { openEditor(std::nullopt, true); }, m_content);
    m_addUser->setVisible(false);
    m_column->addWidget(m_addUser);

    // Holds the four widgets for a list without rows, of which updateState shows at most one. Its
    // place in the column also tells syncCards where the cards begin, so it has to stay directly
    // above them.
    m_stateArea = new QWidget(m_content);
    m_stateArea->setObjectName(QStringLiteral("usersListState"));
    auto* stateColumn = new QVBoxLayout(m_stateArea);
    stateColumn->setContentsMargins(0, 0, 0, 0);
    m_loading = new QWidget(m_stateArea);
    auto* spinnerRow = new QHBoxLayout(m_loading);
    spinnerRow->setContentsMargins(0, kSpinnerTopGap, 0, 0);
    m_spinner = new ProgressSpinnerWidget(kSpinnerColor, kSpinnerSize, m_loading);
    m_spinner->setObjectName(QStringLiteral("usersLoading"));
    spinnerRow->addWidget(m_spinner, 0, Qt::AlignHCenter);
    stateColumn->addWidget(m_loading);
    m_empty = new NoElementsPlaceholder(AppSvg::noUserFilter(), QString(), m_stateArea);
    stateColumn->addWidget(m_empty);
    m_noSearch =
        new NoSearchPlaceholder(QString(), QString(), QString(), AppSvg::noUserFilter(), m_stateArea);
    stateColumn->addWidget(m_noSearch);
    m_failure = new LoadFailurePlaceholder(
        AppSvg::noUserFilter(), [this] { retry(); }, m_stateArea);
    stateColumn->addWidget(m_failure);
    m_column->addWidget(m_stateArea);

    // Stays below the cards, since syncCards inserts them between the state area and this widget.
    m_footer = new QWidget(m_content);
    auto* footerColumn = new QVBoxLayout(m_footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    m_pageSpinner = new ProgressSpinnerWidget(kSpinnerColor, kSpinnerSize, m_footer);
    footerColumn->addWidget(m_pageSpinner, 0, Qt::AlignHCenter);
    m_pageFailure = new QWidget(m_footer);
    m_pageFailure->setObjectName(QStringLiteral("pageFailureRow"));
    auto* failureRow = new QHBoxLayout(m_pageFailure);
    failureRow->setContentsMargins(0, 0, 0, 0);
    m_pageFailureText = new QLabel(m_pageFailure);
    m_pageFailureText->setObjectName(QStringLiteral("pageFailureText"));
    m_pageFailureText->setWordWrap(true);
    TextStyles::apply(m_pageFailureText, TextStyles::avenir16());
    m_pageRetry = new SimpleButtonWidget({.onTap = [this] { retry(); }}, m_pageFailure);
    m_pageRetry->setObjectName(QStringLiteral("pageRetryButton"));
    failureRow->addWidget(m_pageFailureText, 1);
    failureRow->addWidget(m_pageRetry);
    footerColumn->addWidget(m_pageFailure);
    m_column->addWidget(m_footer);
    // Takes up the spare height, so that a few cards stay together at the top instead of spreading
    // over the viewport.
    m_column->addStretch(1);
    setWidget(m_content);

    // The cards get the same filter when syncCards creates them. The two retry buttons are not
    // part of focusRows, so for them the filter scrolls them into view but leaves the arrow keys
    // alone.
    for (QWidget* row : {static_cast<QWidget*>(m_addUser), static_cast<QWidget*>(m_failure->retryButton()),
                         static_cast<QWidget*>(m_pageRetry)})
        row->installEventFilter(this);

    auto& pagination = controller.infinitePagination();
    // The cards are brought up to date first, then the state that decides what is shown around
    // them.
    pagination.items.watch(this, [this](const QList<UserEntity>& users) {
        syncCards(users);
        updateState();
    });
    pagination.isLoading.watch(this, [this](bool) { updateState(); });
    pagination.failure.watch(this, [this](const std::optional<PageFailure>&) { updateState(); });
    controller.isSearching.watch(this, [this](bool) { updateState(); });
    // Without an AuthController there is nothing to watch, so the rights are applied once by hand:
    // no editing and no card for adding users.
    if (auto* auth = ControllerRegistry::instance().find<AuthController>())
        auth->currentUser.watch(this, [this](const std::optional<CurrentUser>&) { applySignedInUser(); });
    else
        applySignedInUser();
    retranslate();
    // Done last, when the content is complete and set as the scrolled widget.
    pagination.attach(this);
}

// Detaches only if this list is still the attached view. Another list may have taken its place on
// the same loader, and clearing the view then would cut that one off. The controller may also have
// gone first, which leaves the pointer null.
UsersListWidget::~UsersListWidget() {
    if (m_controller && m_controller->infinitePagination().attachedView() == this)
        m_controller->infinitePagination().attach(nullptr);
}

void UsersListWidget::applySignedInUser() {
    auto* auth = ControllerRegistry::instance().find<AuthController>();
    const std::optional<CurrentUser> user = auth ? auth->currentUser.get() : std::nullopt;
    // Two separate checks: canEditRoles decides about editing, the SUPER_ADMIN role about the card
    // for adding. The result is kept because cards created later and openEditor need it too.
    m_canEdit = user && user->canEditRoles();
    // A supervisor can always create a user, also while the list is empty.
    m_addUser->setVisible(user && user->role() == UserRole::SUPER_ADMIN);
    for (UserWidget* card : std::as_const(m_cards))
        card->setCanEdit(m_canEdit);
}

// Reuses cards by position rather than by user. When 20 users grow to 40, the first 20 cards are
// compared and changed only where the user differs, and 20 new ones are added; when 40 shrink to
// 5, the last 35 are deleted. Keeping the widgets spares rebuilding them and leaves the focus on a
// card that stays.
void UsersListWidget::syncCards(const QList<UserEntity>& users) {
    // The state area is at index 1, after the card for adding a user, so the first card goes to
    // index 2 and card 20 to index 22, still above the footer.
    const int firstCardIndex = m_column->indexOf(m_stateArea) + 1;
    for (qsizetype i = 0; i < users.size(); ++i) {
        if (i < m_cards.size()) {
            if (m_cards[i]->user() != users[i])
                m_cards[i]->setUser(users[i]);
            continue;
        }
        auto* card = new UserWidget({.user = users[i],
                                     .canEdit = m_canEdit,
                                     .onEdit = [this](const UserEntity& user) { openEditor(user, false); }},
                                    m_content);
        card->installEventFilter(this);
        m_column->insertWidget(firstCardIndex + int(i), card);
        // Shown now, not when the layout gets round to it: the keyboard may move onto it at once.
        card->show();
        m_cards.append(card);
    }
    // Deleting a widget also takes it out of its layout and its parent, so no separate removal is
    // needed.
    while (m_cards.size() > users.size())
        delete m_cards.takeLast();
    // New cards are not in the Tab order that was linked before, and deleted ones have left it.
    relinkFocusChain();
}

void UsersListWidget::updateState() {
    if (!m_controller)
        return;
    auto& pagination = m_controller->infinitePagination();
    const bool loading = pagination.isLoading.get();
    const std::optional<PageFailure>& failure = pagination.failure.get();
    const bool hasRows = !pagination.items.get().isEmpty();
    // The order of the checks is the priority. Rows win over everything, so a failed second page
    // keeps the list and shows up in the footer. Loading comes before failure, so a retry shows
    // the spinner, and failure before searching, so a failed search is not reported as one without
    // result.
    if (hasRows)
        m_state = State::list;
    else if (loading)
        m_state = State::loading;
    else if (failure)
        m_state = State::failure;
    else if (m_controller->isSearching.get())
        m_state = State::noResult;
    else
        m_state = State::empty;

    m_stateArea->setVisible(m_state != State::list);
    m_loading->setVisible(m_state == State::loading);
    m_empty->setVisible(m_state == State::empty);
    m_noSearch->setVisible(m_state == State::noResult);
    m_failure->setVisible(m_state == State::failure);
    if (failure)
        m_failure->setMessage(failure->messageKey);

    m_pageSpinner->setVisible(hasRows && loading);
    m_pageFailure->setVisible(hasRows && !loading && failure.has_value());
    // Asks for visibility relative to the footer. Plain isVisible() is false for children of a
    // hidden parent, so a footer once hidden would never come back.
    m_footer->setVisible(m_pageSpinner->isVisibleTo(m_footer) || m_pageFailure->isVisibleTo(m_footer));
    // The searched text and the failure message are part of the labels, so they are refreshed with
    // the state and not just on a change of language.
    retranslate();
}

void UsersListWidget::retranslate() {
    m_empty->setText(translate("no_users"));
    const QString searched = m_controller ? m_controller->searchText : QString();
    m_noSearch->setTexts(searched, translate("something_must_be_wrong_user"),
                         translate("please_try_again_user"));
    const std::optional<PageFailure> failure =
        m_controller ? m_controller->infinitePagination().failure.get() : std::nullopt;
    m_pageFailureText->setText(failure ? translateIfKey(failure->messageKey) : QString());
    m_pageRetry->setLabel(translate("retry"));
}

// Shared by the placeholder's button for a list without rows and the footer's button for a later
// page.
void UsersListWidget::retry() {
    if (m_controller)
        m_controller->infinitePagination().retry();
}

void UsersListWidget::openEditor(std::optional<UserEntity> user, bool isNewUser) {
    // Guards both ways in, the edit action of a card and the card for adding a user, whatever the
    // widgets currently show.
    if (!m_canEdit)
        return;
    openUserEditor(std::move(user), isNewUser);
}

QList<QWidget*> UsersListWidget::focusRows() const {
    QList<QWidget*> rows;
    // Measured against the content widget, so the answer is the same while the whole screen is
    // hidden.
    if (m_addUser->isVisibleTo(m_content))
        rows << m_addUser;
    for (UserWidget* card : m_cards)
        rows << card;
    return rows;
}

void UsersListWidget::chainAfter(QWidget* previous) {
    // Kept for later, because syncCards links the chain again from the same starting point
    // whenever the users change.
    m_focusAnchor = previous;
    relinkFocusChain();
}

// Hidden controls are linked as well. Tab passes over hidden widgets, so a retry button or the
// card for adding can appear later without a new link.
void UsersListWidget::relinkFocusChain() {
    QList<QWidget*> chain{m_addUser, m_failure->retryButton()};
    for (UserWidget* card : std::as_const(m_cards))
        chain << card;
    FocusChain::link(m_focusAnchor, chain << m_pageRetry);
}

bool UsersListWidget::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Brings a row reached by the keyboard into view with a small margin above or below it. The
    // event is not consumed, so the widget still handles its focus.
    if (widget && event->type() == QEvent::FocusIn)
        ensureWidgetVisible(widget, 0, kScrollMargin);
    if (widget && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QList<QWidget*> rows = focusRows();
        const qsizetype index = rows.indexOf(widget);
        if (index >= 0) {
            // Stays -1 for other keys, which then go on to the widget; this is how Enter still
            // reaches a card.
            qsizetype target = -1;
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Left:
                // The target is held within the rows. With 5 rows, Up on row 0 stays at 0 and Down
                // on row 4 stays at 4.
                target = std::max<qsizetype>(0, index - 1);
                break;
            case Qt::Key_Down:
            case Qt::Key_Right:
                target = std::min(rows.size() - 1, index + 1);
                break;
            case Qt::Key_Home:
                target = 0;
                break;
            case Qt::Key_End:
                target = rows.size() - 1;
                break;
            default:
                break;
            }
            if (target >= 0) {
                rows[target]->setFocus(Qt::OtherFocusReason);
                // Consumed even when the focus stays on the same row; otherwise the key could
                // travel up to the scroll area and scroll it.
                return true;
            }
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void UsersListWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QScrollArea::changeEvent(event);
}
