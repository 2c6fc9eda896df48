#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QListWidget;
class QListWidgetItem;
class QRadioButton;

// Where the person picks a template or a recent document. A plain list for now: the shipped
// blank templates and those of the "Templates" folder, or the recent documents. Opening the
// selection sends openTemplateOrRecent: to the document controller. Closing it by hand while
// no document is open ends the program.
class LMTemplateChooser : public QMainWindow {
    Q_OBJECT

public:
    explicit LMTemplateChooser(QWidget *parent = nullptr);

    void showWindow();
    // Closes the chooser as the program hands over to a document; only a close by the person
    // (window button, menu) is reported as closedByPerson().
    void closeForHandOver();
    bool templatesAreVisible() const;
    void setTemplatesVisible(bool visible);
    // The package of the selected entry; empty when nothing is selected.
    QString selectedURL() const;
    // Selects the entry of that package; false when the list has none.
    bool selectURL(const QString &path);
    void deselect();
    void addRecentURL(const QString &path);
    void clearRecent();
    // The template packages offered, in list order.
    static QStringList templatePackages();

signals:
    void openRequested();
    void closedByPerson();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void fill();

    QListWidget *m_list = nullptr;
    QRadioButton *m_templatesButton = nullptr;
    QStringList m_recent;
    bool m_handingOver = false;
};
