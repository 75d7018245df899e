/*
 * Builds a folder tile from stacked child widgets and turns presses and keys into the two
 * callbacks it was given. The tile paints the back of the folder itself; picture, folder front,
 * tags, button and ring lie over it in an order set by creation and raise(). Name, search and
 * delete permission live in m_args, which setSearch() and setMayDelete() change before updating
 * the widgets. Opening goes through activate(), gated by the ring's timer, and deleting through
 * requestDelete(), gated by mayDelete.
 */
#include "presentation/views/bundles/folder_widget.h"

#include "presentation/common_widgets/close_button_widget.h"
#include "presentation/common_widgets/progress_spinner_widget.h"
#include "presentation/common_widgets/svg_icon_widget.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/views/bundles/bundle_tag_widget.h"
#include "presentation/views/bundles/folder_thumbnail.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace {
constexpr int kRingDiameter = 36;
} // namespace

FolderWidget::FolderWidget(Args args, QWidget* parent) : FolderTileBase(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("folderWidget"));
    setAccessibleName(m_args.name);
    const QRect folder = folderRect();
    if (!m_args.thumbnailUrl.isEmpty()) {
        m_thumbnail = new FolderThumbnail(m_args.thumbnailUrl, this);
        m_thumbnail->move(folder.topLeft() + thumbnailOffset);
    }
    // The front of the folder goes over the picture, as if it stood in the folder.
    m_front = new SvgIconWidget(AppSvg::folderOuterBase(), folderSize, this);
    m_front->setGeometry(folder);

    m_close = new CloseButtonWidget(closeButtonSize, [this] { requestDelete(); }, this);
    m_close->setObjectName(QStringLiteral("folderDeleteButton"));
    // Delete does the same from the keyboard; the tile is the one stop.
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->move(folder.topLeft());
    m_close->setVisible(m_args.mayDelete);

    m_ring = new ProgressSpinnerWidget(Qt::white, kRingDiameter, this);
    m_ring->setObjectName(QStringLiteral("folderRing"));
    m_ring->move(folder.center() - QPoint(kRingDiameter / 2, kRingDiameter / 2));
    m_ring->hide();
    m_ringTimer.setSingleShot(true);
    m_ringTimer.setInterval(ringMillis);
    // The timer is both the ring's lifetime and the lock in activate(), so the ring disappears
    // just when presses count again.
    connect(&m_ringTimer, &QTimer::timeout, m_ring, &QWidget::hide);

    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("folderName"));
    m_name->setTextFormat(Qt::RichText);
    m_name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_name->setWordWrap(true);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    TextStyles::apply(m_name, TextStyles::avenir14());
    // QRect::bottom() is the last row inside the folder, hence the + 1. With the folder's top at 0
    // that row is 114, so the label starts at 120 and its 36 rows end at tileHeight, 156.
    m_name->setGeometry(0, folder.bottom() + 1 + nameGap, tileWidth, nameHeight);
    showName();
}

FolderWidget::~FolderWidget() = default;

void FolderWidget::setSearch(const QString& searchText, bool isSearching) {
    if (searchText == m_args.searchText && isSearching == m_args.isSearching)
        return;
    m_args.searchText = searchText;
    m_args.isSearching = isSearching;
    showName();
}

void FolderWidget::showName() {
    m_pieces.clear();
    AppController::showMatchedCharacters(m_args.name, m_pieces, m_args.searchText, m_args.isSearching);
    QString html;
    for (const TextPiece& piece : std::as_const(m_pieces)) {
        // The label shows rich text, so each piece is escaped before the bold markup goes round
        // it: a name like "a<b" would otherwise be read as a tag.
        const QString text = piece.text.toHtmlEscaped();
        html += piece.bold ? QStringLiteral("<span style=\"font-weight:700\">%1</span>").arg(text) : text;
    }
    m_name->setText(html);
    m_name->setToolTip(m_args.name);
}

void FolderWidget::setMayDelete(bool mayDelete) {
    m_args.mayDelete = mayDelete;
    m_close->setVisible(mayDelete);
}

void FolderWidget::setTags(const QList<BundleTag>& tags) {
    qDeleteAll(m_tags);
    m_tags.clear();
    const QRect folder = folderRect();
    for (const BundleTag& tag : tags) {
        auto* widget = new BundleTagWidget(tag, this);
        // tag.right is the gap between the tag and the folder's right edge, so a larger value puts
        // the tag further left.
        widget->move(folder.right() + 1 - tag.right - BundleTag::diameter, folder.top() + BundleTag::top);
        // Children added to a parent that is already visible stay hidden until shown.
        widget->show();
        m_tags.append(widget);
    }
    m_close->raise();
}

void FolderWidget::activate() {
    // One press opens one window: presses while the ring turns are ignored.
    if (m_ringTimer.isActive())
        return;
    m_ring->show();
    // Tags set after construction are stacked above the ring, so it has to be raised each time.
    m_ring->raise();
    m_ringTimer.start();
    if (m_args.onOpen)
        m_args.onOpen();
}

void FolderWidget::requestDelete() {
    // The permission is checked here as well, because the Delete key gets here even while the
    // button is hidden.
    if (m_args.mayDelete && m_args.onDelete)
        m_args.onDelete();
}

void FolderWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        event->accept();
        requestDelete();
        return;
    }
    FolderTileBase::keyPressEvent(event);
}

void FolderWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    AppSvg::folderBase().paint(painter, folderRect());
    paintFocusFrame(painter);
}
