// Sequence diagrams: lifelines where their boxes are stored (an actor classifier drawn as a figure), the
// messages one row each in the order of their numbers, and the notes between the rows of the message each
// one follows.
#include "platform/render/scene.hpp"

#include <algorithm>
#include <cmath>

namespace orvex::render {

namespace {

constexpr double kLabelSize = 11, kNoteSize = 10;
constexpr double kRow = 34, kSelfRow = 44;
// Where the add-in puts the note of a snapshot taken after message s: top = -(35·s + 102).
constexpr double kNoteStep = 35, kNoteBase = 102;

bool isActorLifeline(const ElementRow& row) {
    return row.type == "Actor" || row.classifierType == "Actor";
}

bool isLifeline(const Shape& s) {
    return s.kind == ShapeKind::Object || s.kind == ShapeKind::Actor || s.kind == ShapeKind::Class ||
           s.kind == ShapeKind::Part || s.kind == ShapeKind::Generic;
}

struct Message {
    const ConnectorRow* row = nullptr;
    const Shape* from = nullptr;
    const Shape* to = nullptr;
    std::int64_t number = 0;
};

struct NoteRow {
    const Shape* shape = nullptr;
    double after = 0; // the number of the message it follows
};

// The box a note needs on a sequence diagram: at least its stored size, wide enough for its words.
Box noteBox(const Shape& s, double top) {
    const std::string text = s.row->notes.empty() ? s.row->name : plainNoteText(s.row->notes);
    double longest = 0;
    for (const auto& para : wrapText(text, 1e9, kNoteSize, false, 50))
        longest = std::max(longest, estimateTextWidth(para, kNoteSize));
    const double width = std::clamp(longest + 18, s.box.width(), std::max(s.box.width(), 240.0));
    const auto lines = wrapText(text, width - 18, kNoteSize, false, 12);
    const double height =
        std::max(s.box.height(), static_cast<double>(lines.size()) * lineHeight(kNoteSize) + 9);
    return {s.box.left, top, s.box.left + width, top + height};
}

void drawArrow(Scene& sc, const Message& m, double y, double fromX, double toX) {
    const bool create = m.row->subtype == "New", destroy = m.row->subtype == "Delete";
    const Stroke stroke{colourOr(m.row->colour, kLineColour), 1, create};
    const Stroke solid{stroke.colour, 1, false};
    const std::string text =
        std::to_string(m.number) + ":" + (m.row->name.empty() ? "" : " " + cleanLine(m.row->name));
    TextStyle st;
    st.size = kLabelSize;
    st.halo = true;
    if (m.from == m.to) {
        const double w = 28, h = 14;
        sc.svg.polyline({{fromX, y}, {fromX + w, y}, {fromX + w, y + h}, {fromX + 5, y + h}}, stroke);
        sc.svg.polygon({{fromX, y + h}, {fromX + 10, y + h - 4}, {fromX + 10, y + h + 4}}, stroke.colour,
                       solid);
        st.anchor = Anchor::Start;
        sc.text(fromX + w + 6, y + 4, text, st);
        return;
    }
    const double dir = toX > fromX ? 1 : -1;
    sc.svg.line({fromX, y}, {toX, y}, stroke);
    if (create)
        sc.svg.polyline({{toX - dir * 11, y - 5}, {toX, y}, {toX - dir * 11, y + 5}}, solid);
    else
        sc.svg.polygon({{toX, y}, {toX - dir * 11, y - 4.5}, {toX - dir * 11, y + 4.5}}, stroke.colour,
                       solid);
    if (destroy) {
        sc.svg.line({toX - 7, y - 7}, {toX + 7, y + 7}, {stroke.colour, 2, false});
        sc.svg.line({toX - 7, y + 7}, {toX + 7, y - 7}, {stroke.colour, 2, false});
    }
    st.anchor = Anchor::Middle;
    sc.text((fromX + toX) / 2, y - 6, text, st);
}

} // namespace

void drawSequence(Scene& sc) {
    std::vector<const Shape*> lifelines, notes;
    for (const auto& s : sc.shapes) {
        if (s.kind == ShapeKind::Note) {
            notes.push_back(&s);
        } else if (isLifeline(s) && !s.container) {
            lifelines.push_back(&s);
        } else {
            drawShape(sc, s);
        }
    }

    // Headers, and the lowest point any of them reaches.
    double headersBottom = 0;
    for (const Shape* s : lifelines) {
        Shape header = *s;
        header.box.bottom = header.box.top + std::clamp(header.box.height(), 30.0, 80.0);
        header.kind = ShapeKind::Object; // a head with the lifeline's name, whatever element it stands for
        if (isActorLifeline(*s->row)) {
            header.kind = ShapeKind::Actor;
            const double cx = header.box.centre().x;
            header.box.left = cx - 15;
            header.box.right = cx + 15;
        }
        drawShape(sc, header);
        headersBottom =
            std::max(headersBottom, header.box.bottom + (header.kind == ShapeKind::Actor ? 16 : 0));
    }

    // The messages of this diagram between two of its lifelines, by their numbers.
    std::vector<Message> messages;
    for (const auto& c : sc.data.connectors) {
        if (c.type != "Sequence" || c.hidden || (c.diagramId != sc.data.diagram.id && !c.hasLink)) continue;
        const Shape* from = sc.shapeOf(c.source.element);
        const Shape* to = sc.shapeOf(c.target.element);
        if (from == nullptr || to == nullptr) continue; // a lifeline that is not on the diagram
        messages.push_back({&c, from, to, c.seqNo});
    }
    std::stable_sort(messages.begin(), messages.end(), [](const Message& a, const Message& b) {
        return a.row->seqNo != b.row->seqNo ? a.row->seqNo < b.row->seqNo : a.row->id < b.row->id;
    });
    for (std::size_t i = 0; i < messages.size(); ++i)
        if (messages[i].number <= 0) messages[i].number = static_cast<std::int64_t>(i) + 1;

    // Each note follows the message whose number its stored height stands for.
    std::vector<NoteRow> noteRows;
    for (const Shape* n : notes)
        noteRows.push_back({n, std::round((n->box.top - kNoteBase) / kNoteStep)});
    std::stable_sort(noteRows.begin(), noteRows.end(), [](const NoteRow& a, const NoteRow& b) {
        return a.after != b.after ? a.after < b.after : a.shape->box.top < b.shape->box.top;
    });

    // Rows first (a note between the messages it falls between), so that the lifelines can be drawn
    // behind them.
    struct Row {
        const Message* message = nullptr;
        Shape note;
        double y = 0;
    };
    std::vector<Row> rows;
    double y = headersBottom + 16;
    std::size_t nextNote = 0;
    auto notesUpTo = [&](double number) {
        for (; nextNote < noteRows.size() && noteRows[nextNote].after <= number; ++nextNote) {
            Row r;
            r.note = *noteRows[nextNote].shape;
            r.note.box = noteBox(r.note, y + 4);
            rows.push_back(r);
            y = r.note.box.bottom + 10;
        }
    };
    for (const auto& m : messages) {
        notesUpTo(static_cast<double>(m.number) - 1);
        rows.push_back({&m, {}, y + 20});
        y += m.from == m.to ? kSelfRow : kRow;
    }
    notesUpTo(1e18);

    const double bottom = y + 16;
    for (const Shape* s : lifelines) {
        const double top =
            s->box.top + std::clamp(s->box.height(), 30.0, 80.0) + (isActorLifeline(*s->row) ? 16 : 0);
        const double x = s->box.centre().x;
        sc.svg.setLayer(SvgWriter::Back);
        sc.svg.line({x, top}, {x, bottom}, {"#777777", 1, true});
        sc.svg.setLayer(SvgWriter::Shapes);
    }
    for (const auto& r : rows) {
        if (r.message == nullptr) {
            drawShape(sc, r.note);
            continue;
        }
        const Message& m = *r.message;
        sc.svg.beginGroup("message", m.row->id, cleanLine(m.row->name));
        drawArrow(sc, m, r.y, m.from->box.centre().x, m.to->box.centre().x);
        sc.svg.endGroup();
    }
}

} // namespace orvex::render
