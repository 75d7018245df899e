#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;
class QPlainTextEdit;
class SimpleButtonWidget;

// Who this program is, for support and for the licences: the version and the update channel,
// the server requests go to (followed while the dialog is open: the fallback to the public
// server moves it), where the log file is, the program's licence and the third-party notices the
// build compiled in. Opens with the notices focused, so that the arrow and page keys scroll them.
class AboutDialog : public QWidget {
    Q_OBJECT
public:
    // Where the build put the notices among the program's resources; tests point it elsewhere.
    static QString noticesFile;

    explicit AboutDialog(QWidget* parent = nullptr);

    QLabel* versionValue() const { return m_version; }
    QLabel* channelValue() const { return m_channel; }
    QLabel* serverValue() const { return m_server; }
    QLabel* logFileValue() const { return m_logFile; }
    QLabel* licenceValue() const { return m_licence; }
    QPlainTextEdit* notices() const { return m_notices; }
    SimpleButtonWidget* okButton() const { return m_ok; }

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A caption and the value beside it, in the next row of `grid`; the caption is named in
    // retranslate().
    QLabel* addRow(QGridLayout* grid);
    void retranslate();

    bool m_hasNotices = false;
    QLabel* m_title;
    QList<QLabel*> m_captions;
    QLabel* m_version;
    QLabel* m_channel;
    QLabel* m_server;
    QLabel* m_logFile;
    QLabel* m_licence;
    QLabel* m_noticesHeading;
    QPlainTextEdit* m_notices;
    SimpleButtonWidget* m_ok;
};
