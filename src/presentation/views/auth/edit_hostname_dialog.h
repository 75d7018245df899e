#pragma once

#include <QWidget>
#include <functional>

class QPushButton;
class TextInputWidget;

// The developer's dialog for the server address: one field, started with the current
// address without its version segment; "Save" keeps the text exactly as typed (stored under
// the setting "hostname" and handed to AppController), "Cancel" keeps nothing. Its texts are
// not translated.
class EditHostnameDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 440;

    // `onSaved` runs after a save, with the saved text.
    explicit EditHostnameDialog(std::function<void(const QString&)> onSaved = {}, QWidget* parent = nullptr);

    TextInputWidget* hostnameField() const { return m_field; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* saveButton() const { return m_save; }

    // The address the field starts with: the versioned base without its version.
    static QString initialHostname();
    // `versionedBase` without a trailing "/v1"; a "/v1" elsewhere is part of the address.
    static QString withoutVersion(QString versionedBase);

private:
    void save();

    std::function<void(const QString&)> m_onSaved;
    TextInputWidget* m_field = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
};
