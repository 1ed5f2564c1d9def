#pragma once
// Card pictures: loading a picture file by name and the image control that shows it.
//
// Our own loader, not Qt's image reader: a failure is one of the design's three texts, told
// apart, where Qt's reader reports in its own words and takes other headers and formats
// guessed from the contents; and a hostile file is refused by its header before any memory
// is given to its pixels.

#include <QImage>
#include <QString>
#include <QWidget>
#include <string>

// Loads a picture file; a relative name is looked up in the current directory, then in the
// game's folders (GameFilePath, files.h). The file is read and checked at every load; bytes
// the same as those last decoded, while their picture is still held, give that picture
// again (its pixels shared) instead of a new decoding. The bytes are compared, not the
// file's device, inode, size and time: a file rewritten in place at the same size keeps all
// four where the file system's clock is coarse (a kernel tick). The format is chosen by the
// extension, whatever its case, before the file is opened: "bmp", "ico" (read by Qt's icon
// reader), and "emf" and "wmf", which are known but cannot be drawn here (refused as not a
// bitmap unless empty). A bitmap must start with "BM" and carry a 12- or 40-byte header,
// with pixel data complete and at most 16384 pixels a side and 16 million in all; an empty
// file of any known format gives an empty picture. Throws Exception:
//   "ﾌｧｲﾙ %s は開けません"                 the file cannot be opened (the name as given)
//   "拡張子 .%s の画像形式は処理できません"   no picture format claims the extension (lower case)
//   "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"             the file is not a bitmap of the accepted kind
QImage LoadPicture(const QString& fileName);

// An image area that draws its picture at natural size from the top-left corner, clipped,
// over the parent's background. On a display of more than one pixel per logical pixel, a
// denser drawing of the same picture lying beside its file ("A01@2x.bmp", "A01@3x.bmp", of
// exactly 2 or 3 times its size) is drawn in its place at the same logical size: the one
// that needs least shrinking, smoothly scaled to the display's pixels when their ratio
// falls between. A missing or unreadable denser drawing leaves the picture itself.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    ~TImage() override;
    TImage(const TImage&) = delete;
    TImage& operator=(const TImage&) = delete;

    // Replaces the picture only once the new one has loaded completely, then repaints. Places
    // showing the same bytes share one picture.
    void LoadFromFile(const QString& fileName);
    const QImage& Picture() const { return picture_; }
    // The file the current picture came from, as it was asked for.
    const QString& FileName() const { return fileName_; }

signals:
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture to draw at the given device pixel ratio, already at the device's pixels.
    const QImage& ImageAtRatio(qreal ratio);

    QImage picture_;
    QString fileName_;
    QImage dense_;
    qreal denseRatio_ = 1;
};

// The high-density variant of a picture file's name: "A01.bmp" at 2 is "A01@2x.bmp".
QString DensePictureName(const QString& fileName, int scale);

// Shows the picture file in the image (the game's card operation).
void ShowCard(TImage& image, const std::string& fileName);
