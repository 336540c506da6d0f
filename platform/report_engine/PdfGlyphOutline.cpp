// The outline of a face's missing glyph, drawn as a path where a character
// is in no face.
#include "platform/report_engine/PdfFace_p.h"
#include "platform/report_engine/PdfObjects_p.h"

namespace rpt::detail {

namespace {

// The sink the draw callbacks below share: HarfBuzz hands its address back to each of them as
// `data`, and they append PDF path operators to `path` in drawing order.
struct Outline {
    QByteArray path;
    double scale = 1;   // font units to 1/1000 em
    // Leaves a trailing space, so a further point or the operator can follow directly. In a face
    // of 2048 units per em, x = 1024 is scaled to 500.
    void point(float x, float y)
    {
        appendNumber(path, x * scale, 1);
        path += ' ';
        appendNumber(path, y * scale, 1);
        path += ' ';
    }
};

void moveTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*)
{
    auto* o = static_cast<Outline*>(data);
    o->point(x, y);
    o->path += "m ";
}

void lineTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*)
{
    auto* o = static_cast<Outline*>(data);
    o->point(x, y);
    o->path += "l ";
}

// PDF paths have cubic curves only: the quadratic one raised to a cubic.
void quadraticTo(hb_draw_funcs_t*, void* data, hb_draw_state_t* st, float cx, float cy, float x, float y, void*)
{
    auto* o = static_cast<Outline*>(data);
    // Each cubic control point lies two thirds of the way from an end of the curve to the
    // quadratic control point. On one axis, with start 0, control 30 and end 90, they are 20 and
    // 50. The start comes from the draw state, since the callback gets no argument for it.
    o->point(st->current_x + 2.0f / 3 * (cx - st->current_x), st->current_y + 2.0f / 3 * (cy - st->current_y));
    o->point(x + 2.0f / 3 * (cx - x), y + 2.0f / 3 * (cy - y));
    o->point(x, y);
    o->path += "c ";
}

void cubicTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x, float c2y, float x,
             float y, void*)
{
    auto* o = static_cast<Outline*>(data);
    o->point(c1x, c1y);
    o->point(c2x, c2y);
    o->point(x, y);
    o->path += "c ";
}

void closePath(hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*)
{
    static_cast<Outline*>(data)->path += "h ";
}

struct DestroyDrawFuncs {
    void operator()(hb_draw_funcs_t* d) const noexcept { hb_draw_funcs_destroy(d); }
};
using DrawFuncsPtr = std::unique_ptr<hb_draw_funcs_t, DestroyDrawFuncs>;

} // namespace

const QByteArray& PdfFonts::missingGlyph(int variant)
{
    Face& f = *faces_[size_t(variants_[size_t(variant)].face)];
    // The outline is drawn once per face and kept there. A flag of its own marks this, so a face
    // whose glyph 0 draws nothing is not read again.
    if (!f.notdefRead) {
        f.notdefRead = true;
        DrawFuncsPtr funcs(hb_draw_funcs_create());
        hb_draw_funcs_set_move_to_func(funcs.get(), moveTo, nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(funcs.get(), lineTo, nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(funcs.get(), quadraticTo, nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(funcs.get(), cubicTo, nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(funcs.get(), closePath, nullptr, nullptr);
        Outline outline;
        outline.scale = 1000.0 / f.upem;
        // The callbacks run within this call, so the scale must be set before it and the path can
        // be taken right after.
        hb_font_get_glyph_shape(f.font.get(), 0, funcs.get(), &outline);
        f.notdef = std::move(outline.path);
    }
    return f.notdef;
}

} // namespace rpt::detail
