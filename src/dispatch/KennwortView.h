#pragma once

#include <QWidget>

class QLineEdit;

// The cell of a password column in an accounts table: one masked field. The table's owner
// connects the field's editingFinished to write the text back into its row.
class KennwortView : public QWidget {
    Q_OBJECT
  public:
    explicit KennwortView(const QString& text, QWidget* eltern = nullptr);
    QLineEdit* kennwort() const { return kennwort_; }

  private:
    QLineEdit* kennwort_ = nullptr;
};
