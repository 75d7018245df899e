#pragma once

#include <QObject>
#include <QString>

class TextEditingController;

// The selected step's title and description: what is typed, what the server holds (the saved
// texts), and whether either is marked as missing. No widgets: the steps editor binds its fields
// to the two controllers and shows the marks.
class WorkflowStepTexts : public QObject {
    Q_OBJECT
public:
    explicit WorkflowStepTexts(QObject* parent = nullptr);

    TextEditingController* title() const { return m_title; }
    TextEditingController* description() const { return m_description; }

    // Puts texts in without it counting as an edit; `asSaved` makes them the saved ones too.
    void fill(const QString& title, const QString& description, bool asSaved);
    void setSaved(const QString& title, const QString& description);
    // The saved texts again, not counting as an edit.
    void revert() { fill(m_savedTitle, m_savedDescription, false); }
    bool differFromSaved() const;

    bool titleMissing() const { return m_titleMissing; }
    bool descriptionMissing() const { return m_descriptionMissing; }
    void setMissing(bool title, bool description);

Q_SIGNALS:
    // The user changed a text (filling in does not count).
    void edited();
    void missingChanged(bool title, bool description);

private:
    TextEditingController* m_title;
    TextEditingController* m_description;
    QString m_savedTitle;
    QString m_savedDescription;
    bool m_titleMissing = false;
    bool m_descriptionMissing = false;
    bool m_filling = false;
};
