#pragma once

#include <QFrame>
#include <QImage>

class QLabel;

// The image well of the contractor page: shows an image scaled into its area and takes an
// image file or image data dropped onto it (decoded with the image files' memory limit);
// bildAbgelegt() follows a drop that gave an image. A drop that gives none changes nothing.
class Bildfeld : public QFrame {
    Q_OBJECT
  public:
    explicit Bildfeld(QWidget* eltern = nullptr);

    const QImage& bild() const { return bild_; }
    // A null image empties the well.
    void setBild(const QImage& bild);

    // The image a drop of this data gives; null when none.
    static QImage bildAus(const QMimeData* daten);

  Q_SIGNALS:
    void bildAbgelegt();

  protected:
    void dragEnterEvent(QDragEnterEvent* ereignis) override;
    void dropEvent(QDropEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;

  private:
    void anzeigen();

    QImage bild_;
    QLabel* anzeige_ = nullptr;
};
