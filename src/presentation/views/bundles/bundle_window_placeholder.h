#pragma once

#include <QWidget>

class QLabel;

// The content of a bundle's window until its pictures screen is built: says, centred, that
// the bundle's pictures will open here.
class BundleWindowPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit BundleWindowPlaceholder(QString bundleName, QWidget* parent = nullptr);

    const QString& bundleName() const { return m_bundleName; }
    QLabel* textLabel() const { return m_text; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString m_bundleName;
    QLabel* m_text;
};
