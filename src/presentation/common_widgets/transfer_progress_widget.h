#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <utility>

class DialogRoute;
class QLabel;
class QProgressBar;
class SimpleButtonWidget;
class TransferControl;

// How far a long transfer (a download, an upload) got, with a way to stop it: a white rounded
// panel with a title, the amount done ("3 / 60" or "1.2 MB / 3.4 MB"; only the part done while
// the total is unknown), a bar (busy while the total is unknown) and "cancel". The button and
// Escape cancel the transfer; the panel itself stays until its owner closes it, since the
// transfer ends on its own time after a cancel.
//
// Shown over the application window while a coroutine works:
//
//     auto transfer = std::make_shared<TransferControl>();
//     TransferProgressWidget::Presentation panel =
//         TransferProgressWidget::present("downloading_zip", transfer, TransferProgressWidget::Unit::Bytes);
//     const auto result = co_await work(transfer);   // the panel follows transfer->report(...)
//     panel.close();                                 // or let `panel` go out of scope
class TransferProgressWidget : public QWidget {
    Q_OBJECT
public:
    // What `done` and `total` of the transfer count.
    enum class Unit { Count, Bytes };
    Q_ENUM(Unit)

    static constexpr int panelWidth = 420;
    static constexpr int cornerRadius = 24;
    static constexpr int buttonWidth = 160;
    static constexpr int barRange = 1000;

    // `titleKey` is a translation key, shown translated and retranslated on a language change.
    TransferProgressWidget(QString titleKey, std::shared_ptr<TransferControl> transfer, Unit unit,
                           QWidget* parent = nullptr);

    // The amount as shown: "3 / 60", "1.2 MB / 3.4 MB", or only `done` when `total` < 0. Sizes
    // follow the number format of the current language.
    static QString amountText(qint64 done, qint64 total, Unit unit);

    // An open panel; closes it when closed or destroyed. Empty when there was no window to show
    // it over. Move-only.
    class Presentation {
    public:
        Presentation() = default;
        explicit Presentation(QPointer<DialogRoute> route) : m_route(std::move(route)) {}
        Presentation(Presentation&& other) noexcept : m_route(std::exchange(other.m_route, {})) {}
        Presentation& operator=(Presentation&& other) noexcept;
        Presentation(const Presentation&) = delete;
        Presentation& operator=(const Presentation&) = delete;
        ~Presentation() { close(); }

        // The panel while it is open, else nullptr.
        TransferProgressWidget* widget() const;
        void close();

    private:
        QPointer<DialogRoute> m_route;
    };

    // Opens the panel as a modal dialog over the application window (AppDialogs' host). A click
    // beside it does not close it; Escape anywhere in the dialog cancels the transfer.
    [[nodiscard]] static Presentation present(QString titleKey, std::shared_ptr<TransferControl> transfer,
                                              Unit unit);

    QLabel* titleLabel() const { return m_title; }
    QLabel* amountLabel() const { return m_amount; }
    QProgressBar* bar() const { return m_bar; }
    SimpleButtonWidget* cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cancel();
    void showProgress();
    void retranslate();

    QString m_titleKey;
    std::shared_ptr<TransferControl> m_transfer;
    Unit m_unit;
    QLabel* m_title;
    QLabel* m_amount;
    QProgressBar* m_bar;
    SimpleButtonWidget* m_cancel;
};
