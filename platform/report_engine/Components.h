#pragma once
// Report components. Positions and sizes are in millimetres from the top
// left corner of the band that holds the component; font sizes in points.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace rpt {

class Pipeline;

enum class Alignment { Left, Center, Right };

class Component {
public:
    enum class Kind { Label, DBText, DBMemo, SystemVariable, Line, Shape, Image };

    virtual ~Component() = default;
    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }

    void setGeometry(double left, double top, double width, double height)
    {
        left_ = left; top_ = top; width_ = width; height_ = height;
    }
    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }

    void setVisible(bool v) { visible_ = v; }
    bool visible() const { return visible_; }
    // Free for the program's own use (report windows mark a logo as loaded).
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

protected:
    Component(Kind kind, QString name) : kind_(kind), name_(std::move(name)) {}

private:
    Kind kind_;
    QString name_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    int tag_ = 0;
};

// Common part of everything that prints text. A width of 0 sizes the
// component to its text; a wider text is cut at the component's right edge.
class TextComponent : public Component {
public:
    // Family, point size, bold and italic; Arial and Verdana print in the
    // metric-compatible Liberation fonts.
    void setFont(const QFont& font) { font_ = font; }
    const QFont& font() const { return font_; }
    void setColor(const QColor& c) { color_ = c; }
    const QColor& color() const { return color_; }
    void setAlignment(Alignment a) { alignment_ = a; }
    Alignment alignment() const { return alignment_; }

protected:
    using Component::Component;

private:
    QFont font_ = QFont(QStringLiteral("Arial"), 8);
    QColor color_ = Qt::black;
    Alignment alignment_ = Alignment::Left;
};

class Label : public TextComponent {
public:
    explicit Label(QString name) : TextComponent(Kind::Label, std::move(name)) {}
    void setCaption(const QString& c) { caption_ = c; }
    const QString& caption() const { return caption_; }

private:
    QString caption_;
};

// A column of a pipeline's current row. Numbers and dates print through the
// display format ("#,##0.00", "dd/mm/yyyy"), as the user's locale writes them.
class DBText : public TextComponent {
public:
    explicit DBText(QString name) : TextComponent(Kind::DBText, std::move(name)) {}
    // The pipeline is not owned; null means the report's own pipeline.
    void setDataPipeline(Pipeline* p) { pipeline_ = p; }
    Pipeline* dataPipeline() const { return pipeline_; }
    void setDataField(const QString& f) { field_ = f; }
    const QString& dataField() const { return field_; }
    void setDisplayFormat(const QString& f) { format_ = f; }
    const QString& displayFormat() const { return format_; }
    // A value equal to the one printed on the line before is left blank.
    void setSuppressRepeatedValues(bool s) { suppress_ = s; }
    bool suppressRepeatedValues() const { return suppress_; }

private:
    Pipeline* pipeline_ = nullptr;
    QString field_;
    QString format_;
    bool suppress_ = false;
};

// A long text column, wrapped at words inside the component's width; with
// stretch on, the component grows downwards and its band with it.
class DBMemo : public TextComponent {
public:
    explicit DBMemo(QString name) : TextComponent(Kind::DBMemo, std::move(name)) {}
    void setDataPipeline(Pipeline* p) { pipeline_ = p; }
    Pipeline* dataPipeline() const { return pipeline_; }
    void setDataField(const QString& f) { field_ = f; }
    const QString& dataField() const { return field_; }
    void setStretch(bool s) { stretch_ = s; }
    bool stretch() const { return stretch_; }

private:
    Pipeline* pipeline_ = nullptr;
    QString field_;
    bool stretch_ = true;
};

class SystemVariable : public TextComponent {
public:
    enum class VarType {
        PrintDateTime,   // when the generation started, through the display format
        PageNo,          // number of the page that holds the component
        PageCount,       // total pages of the report
        // "N / total": the page's number and the report's total, from the
        // component's left edge (the total is known only after the last
        // page, so the number cannot be aligned on it)
        PageNoOfTotal
    };
    explicit SystemVariable(QString name) : TextComponent(Kind::SystemVariable, std::move(name)) {}
    void setVarType(VarType t) { type_ = t; }
    VarType varType() const { return type_; }
    // In the system's notation: "dd/mm/yyyy hh:nn".
    void setDisplayFormat(const QString& f) { format_ = f; }
    const QString& displayFormat() const { return format_; }

private:
    VarType type_ = VarType::PrintDateTime;
    QString format_;
};

// A straight line along the top edge of its rectangle (horizontal) or its
// left edge (vertical); weight in points.
class Line : public Component {
public:
    enum class Orientation { Horizontal, Vertical };
    explicit Line(QString name) : Component(Kind::Line, std::move(name)) {}
    void setOrientation(Orientation o) { orientation_ = o; }
    Orientation orientation() const { return orientation_; }
    void setWeight(double points) { weight_ = points; }
    double weight() const { return weight_; }
    void setColor(const QColor& c) { color_ = c; }
    const QColor& color() const { return color_; }

private:
    Orientation orientation_ = Orientation::Horizontal;
    double weight_ = 0.75;
    QColor color_ = Qt::black;
};

// A rectangle: fill colour (invalid: no fill) and a border (or none).
class Shape : public Component {
public:
    explicit Shape(QString name) : Component(Kind::Shape, std::move(name)) {}
    void setFillColor(const QColor& c) { fill_ = c; }
    const QColor& fillColor() const { return fill_; }
    void setBorder(bool on) { border_ = on; }
    bool border() const { return border_; }
    void setBorderColor(const QColor& c) { borderColor_ = c; }
    const QColor& borderColor() const { return borderColor_; }
    void setBorderWeight(double points) { borderWeight_ = points; }
    double borderWeight() const { return borderWeight_; }

private:
    QColor fill_ = Qt::white;
    bool border_ = true;
    QColor borderColor_ = Qt::black;
    double borderWeight_ = 0.75;
};

// A picture: stretched to fill the rectangle, or at its natural size
// (96 dots per inch), centred or in the top left corner.
class Image : public Component {
public:
    explicit Image(QString name) : Component(Kind::Image, std::move(name)) {}
    void setPicture(const QImage& img)
    {
        picture_ = img;
        file_.clear();
    }
    // The picture from the bytes of its file. A JPEG keeps them, so that a
    // PDF carries the photo as it came instead of decoded.
    void setPictureData(const QByteArray& data)
    {
        picture_ = QImage::fromData(data);
        file_ = !picture_.isNull() && data.startsWith("\xff\xd8\xff") ? data : QByteArray();
    }
    const QImage& picture() const { return picture_; }
    const QByteArray& pictureFile() const { return file_; }
    void setStretch(bool s) { stretch_ = s; }
    bool stretch() const { return stretch_; }
    void setCenter(bool c) { center_ = c; }
    bool center() const { return center_; }

private:
    QImage picture_;
    QByteArray file_;
    bool stretch_ = false;
    bool center_ = false;
};

} // namespace rpt
