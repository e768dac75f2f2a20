// Class, object and sequence diagrams, rendered and read back: every name, role and message once, in
// UML notation, inside the canvas and clear of each other.
#include "render_test_util.hpp"

#include <cmath>

namespace orvex::render::testing {
namespace {

// pugixml's as_string returns an empty string for a missing attribute, so "" covers both an absent
// and an empty attribute.
std::string attr(const pugi::xml_node& n, const char* name) {
    return n.attribute(name).as_string();
}

// The first rectangle (or ellipse's bounds) drawn for an element.
Box boxOf(const ParsedSvg& svg, std::int64_t elementId) {
    // Converts the rect's x, y, width and height into left, top, right and bottom; an element with
    // no rect gives a default Box.
    for (const auto& n : svg.groupItems("element", elementId))
        if (std::string(n.name()) == "rect")
            return {n.attribute("x").as_double(), n.attribute("y").as_double(),
                    n.attribute("x").as_double() + n.attribute("width").as_double(),
                    n.attribute("y").as_double() + n.attribute("height").as_double()};
    return {};
}

// Keeps only those items of one group whose element name is tag, in document order.
std::vector<pugi::xml_node> itemsNamed(const ParsedSvg& svg, const std::string& cls, std::int64_t id,
                                       const std::string& tag) {
    std::vector<pugi::xml_node> out;
    for (const auto& n : svg.groupItems(cls, id))
        if (n.name() == tag) out.push_back(n);
    return out;
}

// True when p lies within 0.6 of the box and within 0.6 of one of its four edges. For a box from
// (40,20) to (200,100), the point (120,100.3) counts and (120,60) does not.
bool onBorder(const Box& b, Point p) {
    const double e = 0.6;
    const bool inX = p.x >= b.left - e && p.x <= b.right + e, inY = p.y >= b.top - e && p.y <= b.bottom + e;
    return inX && inY &&
           (std::abs(p.x - b.left) < e || std::abs(p.x - b.right) < e || std::abs(p.y - b.top) < e ||
            std::abs(p.y - b.bottom) < e);
}

// The texts drawn for an element, joined by blanks ("Cliente1 : Cliente" whether on one line or two).
std::string labelOf(const ParsedSvg& svg, std::int64_t elementId) {
    std::string out;
    for (const auto& t : svg.texts)
        if (t.group == "element" && t.groupId == elementId) out += (out.empty() ? "" : " ") + t.text;
    return out;
}

// The z part of the 2D cross product: its sign tells which side of u the vector v lies on, and it
// is zero when the two are parallel.
double cross(Point u, Point v) {
    return u.x * v.y - u.y * v.x;
}

// Nine classes are placed in the Clases diagram, with four associations, one generalization and
// Valoracion as the class of the valora association. Estado is an enumeration by kind and Color by
// stereotype, which is why the enumeration stereotype is expected twice.
const char* kClasses = R"FIX(
package Modelo
  class Persona abstract
    attr nombre: string
  class Cliente stereotype=entidad
    attr vip: boolean
  class Pedido
    attr total: float
  class Linea
  class Producto
  class Catalogo
  class Valoracion
    attr puntos: int
  enumeration Estado
    attr Abierto
    attr Cerrado
  class Color stereotype=enumeration
    attr Rojo
  association Cliente -> Pedido name=realiza direction="Source -> Destination" source(role=cliente card=1) target(role=pedidos card=0..*)
  composition Linea -> Pedido name=contiene source(role=lineas card=1..*) target(role=pedido card=1 aggregation=composite)
  aggregation Producto -> Catalogo name=agrupa source(role=productos card=0..*) target(role=catalogo card=0..1 aggregation=shared)
  association Cliente -> Producto name=valora class=Valoracion direction=Bi-Directional source(role=valoradores card=0..*) target(role=valorados card=0..*)
  generalization Cliente -> Persona
  diagram Clases
    object Persona at 40,-20,200,-100
    object Cliente at 40,-180,200,-260
    object Pedido at 360,-180,520,-260
    object Linea at 680,-180,840,-260
    object Producto at 40,-440,200,-520
    object Catalogo at 360,-440,520,-520
    object Valoracion at 250,-300,370,-380
    object Estado at 680,-20,840,-100
    object Color at 680,-440,840,-520
)FIX";

TEST_F(RenderTest, ClassDiagramShowsClassesAttributesAndEveryEndOfEveryAssociation) {
    load(kClasses);
    auto svg = render(diagram("Modelo/Clases"));
    ASSERT_TRUE(svg->ok());
    // Every class, every attribute as "name : type", every literal, association name and role must
    // be drawn exactly once.
    for (const char* name : {"Persona",
                             "Cliente",
                             "Pedido",
                             "Linea",
                             "Producto",
                             "Catalogo",
                             "Valoracion",
                             "Estado",
                             "Color",
                             "nombre : string",
                             "vip : boolean",
                             "total : float",
                             "puntos : int",
                             "Abierto",
                             "Cerrado",
                             "Rojo",
                             "realiza",
                             "contiene",
                             "agrupa",
                             "valora",
                             "cliente",
                             "pedidos",
                             "lineas",
                             "pedido",
                             "productos",
                             "catalogo",
                             "valoradores",
                             "valorados",
                             "\xC2\xAB"
                             "entidad\xC2\xBB"})
        EXPECT_EQ(svg->count(name), 1u) << name << "\n" << svgText;
    // Estado and Color both carry the enumeration stereotype.
    EXPECT_EQ(svg->count("\xC2\xAB"
                         "enumeration\xC2\xBB"),
              2u);
    // Multiplicities: 0..* at four ends, 1 at two, 1..* and 0..1 once.
    EXPECT_EQ(svg->count("0..*"), 4u);
    // Only cliente and pedido have card=1, so counting whole texts must not count 1..* as 1.
    EXPECT_EQ(svg->count("1"), 2u);
    EXPECT_EQ(svg->count("1..*"), 1u);
    EXPECT_EQ(svg->count("0..1"), 1u);
    // The abstract class's name is italic; class names are bold.
    EXPECT_TRUE(svg->find("Persona")[0]->italic);
    EXPECT_TRUE(svg->find("Pedido")[0]->bold);
    EXPECT_FALSE(svg->find("Pedido")[0]->italic);
    // Every text of a class box lies inside the box.
    for (const char* cls : {"Modelo/Persona", "Modelo/Cliente", "Modelo/Estado", "Modelo/Valoracion"}) {
        const auto id = element(cls);
        // Texts are checked against the element's first rect, its class box.
        const Box b = boxOf(*svg, id);
        for (const auto& t : svg->texts) {
            // Only texts grouped under the class's element are checked.
            if (t.group != "element" || t.groupId != id) continue;
            EXPECT_TRUE(b.containsBox(t.box)) << t.text << " in " << cls;
        }
    }
}

TEST_F(RenderTest, ClassDiagramDrawsEachConnectorInItsNotation) {
    load(kClasses);
    auto svg = render(diagram("Modelo/Clases"));
    ASSERT_TRUE(svg->ok());
    // The boxes that each connector's tip should touch.
    const Box persona = boxOf(*svg, element("Modelo/Persona")),
              pedido = boxOf(*svg, element("Modelo/Pedido"));
    const Box catalogo = boxOf(*svg, element("Modelo/Catalogo"));
    struct Case {
        std::int64_t connector;
        std::string tag;    // the decoration's element
        std::size_t points; // 3: arrow or triangle, 4: diamond
        std::string fill;   // "" for an open arrow (a polyline)
        Box at;             // the box its tip touches
        std::size_t count;
    };
    // The generalization Cliente→Persona ends in a hollow triangle at Persona, the composite
    // Linea→Pedido in a filled diamond at Pedido, the shared Producto→Catalogo in a hollow diamond
    // at Catalogo, and the one-way Cliente→Pedido in an open arrow at Pedido.
    const std::vector<Case> cases = {
        {connector("Modelo/Cliente", "Modelo/Persona"), "polygon", 3, "#ffffff", persona,
         1},                                                                              // hollow triangle
        {connector("Modelo/Linea", "Modelo/Pedido"), "polygon", 4, "#444444", pedido, 1}, // filled diamond
        {connector("Modelo/Producto", "Modelo/Catalogo"), "polygon", 4, "#ffffff", catalogo, 1}, // hollow
        {connector("Modelo/Cliente", "Modelo/Pedido"), "polyline", 3, "", pedido, 1},            // one arrow
    };
    for (const auto& c : cases) {
        std::size_t found = 0;
        for (const auto& n : itemsNamed(*svg, "connector", c.connector, c.tag)) {
            const auto pts = points(n);
            // Skips items without the expected point count or fill, so lines and other shapes in
            // the same group are not counted.
            if (pts.size() != c.points || (!c.fill.empty() && attr(n, "fill") != c.fill)) continue;
            // A three-point polyline could also be a bent connector line; only one whose middle
            // point, the arrow tip, lies on the target box counts.
            if (c.tag == "polyline" && pts.size() == 3 && !onBorder(c.at, pts[1])) continue;
            if (c.tag == "polygon") {
                // A decoration's first point is its tip, which must touch the box at that end.
                EXPECT_TRUE(onBorder(c.at, pts[0])) << "connector " << c.connector;
            }
            ++found;
        }
        EXPECT_EQ(found, c.count) << "connector " << c.connector << "\n" << svgText;
    }
    // A two-way association has an arrow at both ends; an association with no direction has none.
    auto arrows = [&](std::int64_t id) {
        std::size_t n = 0;
        for (const auto& p : itemsNamed(*svg, "connector", id, "polyline"))
            n += points(p).size() == 3 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(arrows(connector("Modelo/Cliente", "Modelo/Producto")), 2u);
    EXPECT_EQ(arrows(connector("Modelo/Linea", "Modelo/Pedido")), 0u);
    // Generalizations and compositions are drawn solid.
    for (const auto& n :
         itemsNamed(*svg, "connector", connector("Modelo/Cliente", "Modelo/Persona"), "polyline")) {
        // A line without a dash attribute reads as "" through attr.
        EXPECT_EQ(attr(n, "stroke-dasharray"), "");
    }
}

TEST_F(RenderTest, RolesAndMultiplicitiesSitOnOppositeSidesOfTheLine) {
    load(kClasses);
    auto svg = render(diagram("Modelo/Clases"));
    ASSERT_TRUE(svg->ok());
    struct End {
        std::string from, to, role, card;
        bool source;
    };
    // Each end names its connector, the role and multiplicity written at that end, and whether it
    // is the source end.
    const std::vector<End> ends = {
        {"Modelo/Cliente", "Modelo/Pedido", "cliente", "1", true},
        {"Modelo/Cliente", "Modelo/Pedido", "pedidos", "0..*", false},
        {"Modelo/Linea", "Modelo/Pedido", "lineas", "1..*", true},
        {"Modelo/Producto", "Modelo/Catalogo", "catalogo", "0..1", false},
    };
    for (const auto& e : ends) {
        const auto id = connector(e.from, e.to);
        std::vector<Point> line;
        for (const auto& n : itemsNamed(*svg, "connector", id, "polyline"))
            if (points(n).size() >= 2 && line.empty()) line = points(n);
        ASSERT_GE(line.size(), 2u);
        // The source end is the line's first point and the target end its last; u points from that
        // end into the line.
        const Point tip = e.source ? line.front() : line.back();
        const Point next = e.source ? line[1] : line[line.size() - 2];
        const Point u = unit(next - tip);
        const SvgText *role = nullptr, *card = nullptr;
        for (const auto& t : svg->texts) {
            if (t.group != "connector-labels" || t.groupId != id) continue;
            if (t.text == e.role) role = &t;
            // The same multiplicity text can occur at both ends, so the copy nearest this end's
            // tip is taken.
            const bool nearer = !card || length(t.box.centre() - tip) < length(card->box.centre() - tip);
            if (t.text == e.card && nearer) card = &t;
        }
        ASSERT_TRUE(role && card) << e.role;
        // Opposite sides means the two cross products have opposite signs. With u = (1,0), a role
        // at tip + (10,-8) gives -8 and a multiplicity at tip + (10,8) gives 8, so the product is
        // -64.
        EXPECT_LT(cross(u, role->box.centre() - tip) * cross(u, card->box.centre() - tip), 0) << e.role;
        EXPECT_LT(length(role->box.centre() - tip), 60) << e.role << " stays near its end";
    }
}

TEST_F(RenderTest, AssociationClassHangsFromTheMiddleOfItsAssociationByADashedLine) {
    load(kClasses);
    auto svg = render(diagram("Modelo/Clases"));
    ASSERT_TRUE(svg->ok());
    const auto assoc = connector("Modelo/Cliente", "Modelo/Producto");
    std::vector<Point> line;
    // The association's first polyline is its line.
    for (const auto& n : itemsNamed(*svg, "connector", assoc, "polyline"))
        if (line.empty()) line = points(n);
    // The association class has its own group, keyed by the class element's id.
    const auto dashed = itemsNamed(*svg, "association-class", element("Modelo/Valoracion"), "polyline");
    ASSERT_EQ(dashed.size(), 1u) << svgText;
    EXPECT_NE(attr(dashed[0], "stroke-dasharray"), "");
    const auto pts = points(dashed[0]);
    // The dashed line must start within 1 unit of the point that pointAlong gives at 0.5 on the
    // association's line.
    EXPECT_LT(length(pts.front() - pointAlong(line, 0.5)), 1.0);
    EXPECT_TRUE(onBorder(boxOf(*svg, element("Modelo/Valoracion")), pts.back()));
}

// Four objects are stored on one rectangle, 90 by 50. Fuera is an instance but not on the diagram,
// and the link Cliente1→Pedido2 is marked hidden.
const char* kObjects = R"FIX(
package Espacio
  class Cliente
  class Pedido
  instance Cliente1 classifier=Cliente
  instance Pedido1 classifier=Pedido
  instance Pedido2 classifier=Pedido
  instance Huerfano classifier=Cliente
  instance Fuera classifier=Pedido
  association Cliente1 -> Pedido1 direction="Source -> Destination" source(role=cliente) target(role=pedidos)
  association Cliente1 -> Pedido2 source(role=comprador) target(role=compras)
  association Pedido2 -> Fuera source(role=origen) target(role=destino)
  diagram Objetos type=Object
    object Cliente1 at 1,-1,91,-51
    object Pedido1 at 1,-1,91,-51
    object Pedido2 at 1,-1,91,-51
    object Huerfano at 1,-1,91,-51
    link Cliente1 -> Pedido1
    link Cliente1 -> Pedido2 hidden
    link Pedido2 -> Fuera
)FIX";

TEST_F(RenderTest, ObjectDiagramShowsUnderlinedInstancesTheirLinksAndNoHiddenLink) {
    load(kObjects);
    // A classifier that no longer exists.
    db().run("UPDATE t_object SET Classifier = 99999 WHERE Name = ?",
             {host::SqlValue(std::string("Huerfano"))});
    // Rendering happens after the update, so Huerfano's label has no class to name.
    auto svg = render(diagram("Espacio/Objetos"));
    ASSERT_TRUE(svg->ok());
    const std::vector<std::pair<std::string, std::string>> labels = {{"Cliente1", "Cliente1 : Cliente"},
                                                                     {"Pedido1", "Pedido1 : Pedido"},
                                                                     {"Pedido2", "Pedido2 : Pedido"},
                                                                     {"Huerfano", "Huerfano"}};
    for (const auto& [name, label] : labels) {
        // Each instance name appears once and underlined. An object with a known class reads "name
        // : Class", while Huerfano reads only its name.
        ASSERT_EQ(svg->count(name), 1u) << name << "\n" << svgText;
        EXPECT_TRUE(svg->find(name)[0]->underline) << name;
        EXPECT_EQ(labelOf(*svg, element("Espacio/" + name)), label);
    }
    // Only the shown link's roles are drawn.
    EXPECT_EQ(svg->count("cliente"), 1u);
    EXPECT_EQ(svg->count("pedidos"), 1u);
    // The hidden link and the link to an object that is not on the diagram are not drawn.
    for (const char* role : {"comprador", "compras", "origen", "destino"})
        EXPECT_EQ(svg->count(role), 0u) << role;
    // The hidden link draws no line at all.
    EXPECT_TRUE(
        itemsNamed(*svg, "connector", connector("Espacio/Cliente1", "Espacio/Pedido2"), "polyline").empty());
    // The add-in puts every new object at the same place; the picture lays them side by side.
    std::vector<Box> boxes;
    // All four objects start on the same stored rectangle, so any overlapping pair would mean they
    // were not spread.
    for (const char* o : {"Espacio/Cliente1", "Espacio/Pedido1", "Espacio/Pedido2", "Espacio/Huerfano"})
        boxes.push_back(boxOf(*svg, element(o)));
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].overlaps(boxes[j])) << i << " and " << j;
}

TEST_F(RenderTest, StackedBoxesStayWhereStoredWhenAskedTo) {
    load(kObjects);
    // With spreadStacked off, the stored rectangle 1,-1,91,-51 is kept: both boxes share left and
    // top, and the size is 91-1 = 90 by 51-1 = 50.
    RenderOptions keep;
    keep.spreadStacked = false;
    // renderDiagram is called directly so that options can be passed.
    auto svg = parseSvg(renderDiagram(db(), diagram("Espacio/Objetos"), keep));
    ASSERT_TRUE(svg->ok());
    const Box a = boxOf(*svg, element("Espacio/Cliente1")), b = boxOf(*svg, element("Espacio/Pedido1"));
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.width(), 90);
    EXPECT_EQ(a.height(), 50);
}

// A session as the add-in writes it: the analyst lifeline (an unnamed Sequence element classified by the
// actor, its top and bottom left to the host), object lifelines at top 0 / bottom 40, numbered messages
// (one without a diagram link, one without a diagram id but with a link), and a snapshot note at
// top -(35·2+102), after message 2.
const char* kSequence = R"FIX(
package Tienda
  class Cliente
  class Pedido
  actor Analista
  package Espacio1
    instance Cliente1 classifier=Tienda/Cliente
    instance Pedido1 classifier=Tienda/Pedido
    instance Fantasma classifier=Tienda/Pedido
    package Secuencias
      element Sequence "" @vida classifier=Tienda/Analista
      note @foto notes="Diagrama:\"Foto 1\""
      diagram Sesion type=Sequence
        object @vida at 30,0,80,0
        object Cliente1 at 150,0,250,40
        object Pedido1 at 300,0,400,40
        object @foto at 60,-172,130,-202
        link @m1
        link @m2
        link @m3
        link @m5
        link @m6
        link @m7
      diagram Anterior type=Sequence
        object Cliente1 at 150,0,250,40
connector Sequence @vida -> Tienda/Espacio1/Cliente1 @m1 name=crear subtype=New seqno=1 diagram=Tienda/Espacio1/Secuencias/Sesion
connector Sequence @vida -> Tienda/Espacio1/Pedido1 @m2 name=crear subtype=New seqno=2
connector Sequence @vida -> Tienda/Espacio1/Pedido1 @m3 name="vincular(Cliente1,cliente)" seqno=3 diagram=Tienda/Espacio1/Secuencias/Sesion
connector Sequence @vida -> Tienda/Espacio1/Cliente1 @m4 name="modificar(nombre,Ana)" seqno=4 diagram=Tienda/Espacio1/Secuencias/Sesion
connector Sequence @vida -> Tienda/Espacio1/Pedido1 @m5 name=eliminar subtype=Delete seqno=5 diagram=Tienda/Espacio1/Secuencias/Sesion
connector Sequence Tienda/Espacio1/Pedido1 -> Tienda/Espacio1/Pedido1 @m6 name="desvincular(Cliente1,cliente)" seqno=6 diagram=Tienda/Espacio1/Secuencias/Sesion
connector Sequence @vida -> Tienda/Espacio1/Fantasma @m7 name=perdido seqno=7 diagram=Tienda/Espacio1/Secuencias/Sesion
connector Sequence @vida -> Tienda/Espacio1/Cliente1 name=otra seqno=1 diagram=Tienda/Espacio1/Secuencias/Anterior
)FIX";

TEST_F(RenderTest, SequenceDiagramNumbersTheMessagesInOrderWithTheNotesBetweenThem) {
    load(kSequence);
    auto svg = render(diagram("Tienda/Espacio1/Secuencias/Sesion"));
    ASSERT_TRUE(svg->ok());
    // Both m2 and m4 are expected, so a message is drawn when either its link or its diagram id
    // ties it to Sesion; labels read "seqno: name".
    const std::vector<std::string> messages = {"1: crear",
                                               "2: crear",
                                               "3: vincular(Cliente1,cliente)",
                                               "4: modificar(nombre,Ana)",
                                               "5: eliminar",
                                               "6: desvincular(Cliente1,cliente)"};
    // Each message must lie lower than the one before it, since y grows downward in SVG.
    double last = -1e9;
    for (const auto& m : messages) {
        ASSERT_EQ(svg->count(m), 1u) << m << "\n" << svgText;
        const double y = svg->find(m)[0]->y;
        EXPECT_GT(y, last) << m << " comes below the message before it";
        last = y;
    }
    // A message to a lifeline that is not on the diagram, and a message of another diagram, are not drawn.
    EXPECT_EQ(svg->count("7: perdido"), 0u);
    EXPECT_EQ(svg->count("1: otra"), 0u);
    // The analyst lifeline has no name of its own; Analista appears once, taken from its actor
    // classifier.
    for (const char* name : {"Cliente1", "Pedido1", "Analista"})
        EXPECT_EQ(svg->count(name), 1u) << name;
    EXPECT_EQ(labelOf(*svg, element("Tienda/Espacio1/Cliente1")), "Cliente1 : Cliente");
    EXPECT_EQ(labelOf(*svg, element("Tienda/Espacio1/Pedido1")), "Pedido1 : Pedido");
    // The analyst is drawn as an actor (a head), the objects as boxes.
    auto idOf = [&](const std::string& sql) {
        const auto rows = db().rows(sql);
        return rows.empty() ? std::int64_t{0} : host::sqlInt(rows[0][0]);
    };
    // @vida is the only element of type Sequence in the fixture.
    const auto analyst = idOf("SELECT Object_ID FROM t_object WHERE Object_Type = 'Sequence'");
    EXPECT_EQ(itemsNamed(*svg, "element", analyst, "circle").size(), 1u);
    EXPECT_EQ(itemsNamed(*svg, "element", element("Tienda/Espacio1/Cliente1"), "rect").size(), 1u);
    // A creation is a dashed arrow; a deletion ends in a cross on the lifeline.
    const auto created = idOf("SELECT Connector_ID FROM t_connector WHERE SeqNo = 1 AND Name = 'crear'");
    const auto deleted = idOf("SELECT Connector_ID FROM t_connector WHERE Name = 'eliminar'");
    std::size_t dashed = 0, crossed = 0;
    // One dashed polyline marks the creation arrow.
    for (const auto& n : itemsNamed(*svg, "message", created, "polyline"))
        dashed += attr(n, "stroke-dasharray").empty() ? 0 : 1;
    for (const auto& n : itemsNamed(*svg, "message", deleted, "polyline"))
        crossed += attr(n, "stroke-width") == "2" ? 1 : 0;
    EXPECT_EQ(dashed, 1u);
    EXPECT_EQ(crossed, 2u);
    // The snapshot note lies between messages 2 and 3.
    const std::string note = "Diagrama:\"Foto 1\"";
    ASSERT_EQ(svg->count(note), 1u) << svgText;
    const double noteY = svg->find(note)[0]->y;
    EXPECT_GT(noteY, svg->find("2: crear")[0]->y);
    EXPECT_LT(noteY, svg->find("3: vincular(Cliente1,cliente)")[0]->y);
}

} // namespace
} // namespace orvex::render::testing
