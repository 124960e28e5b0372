#!/usr/bin/python3
"""Generates the content schema classes, the XSD and the test/fuzz tree walker from the
schema descriptor (descriptor/nerb-schema.txt).

usage: generate_schema.py DESCRIPTOR OUTDIR
Writes into OUTDIR: C<Name>Type.h/.cpp per class, NerbSchema.h (includes every class),
NerbSchemaText.cpp (the XSD as a string), nerb-schema.xsd, SchemaTreeWalk.cpp.
Files whose content did not change are left untouched, so the build does not recompile them.
"""

import os
import sys

UNBOUNDED = 2147483647
NAMESPACE = "urn:schemas-corvane:nerb"

INTEGER_TYPES = {"CSchemaInteger", "CPriorityValue", "CHeadingLevelValue", "CSchemaLong"}
STRING_TYPES = {
    "CStringValue", "CCodeValue", "CBooleanValue", "CHorizontalAlignmentValue",
    "CVerticalAlignmentValue", "CSymbolFontValue", "CFontSizeValue", "CFormatValue",
    "CSideValue", "CPaddingModeValue", "CQualityValue", "CComponentVersionValue",
    "CVersionNumberValue", "CContextValue", "CModeValue", "CNonEmptyStringValue",
    "CSizeTextValue", "CGuidValue", "CTimestampValue",
}
XSD_TYPES = {
    "CNonEmptyStringValue": "Nerb:NonEmptyString",
    "CSizeTextValue": "Nerb:NonEmptyString",
    "CGuidValue": "Nerb:Guid",
    "CTimestampValue": "Nerb:Timestamp",
    "CSchemaInteger": "xs:long",
    "CPriorityValue": "Nerb:Priority",
    "CHeadingLevelValue": "Nerb:HeadingLevel",
    "CSchemaLong": "xs:int",
}


class Child:
    def __init__(self, kind, name, type_, low, high, group=None):
        self.kind, self.name, self.type, self.low, self.high, self.group = (
            kind, name, type_, low, high, group)

    @property
    def simple(self):
        return self.type in STRING_TYPES or self.type in INTEGER_TYPES


class Klass:
    def __init__(self, name, flags, line):
        self.name = name
        self.root = None
        self.text = "text" in flags
        self.mixed = "mixed" in flags
        self.any = "any" in flags
        for flag in flags:
            if flag.startswith("root="):
                self.root = flag[5:]
            elif flag not in ("text", "mixed", "any"):
                fail(line, "unknown class flag " + flag)
        self.children = []
        self.groups = {}
        self.extra_attributes = []

    @property
    def xsd_name(self):
        return self.name[1:]


def fail(line, message):
    sys.exit("nerb-schema descriptor, line %d: %s" % (line, message))


def count(text, line):
    if text == "u":
        return UNBOUNDED
    if not text.isdigit():
        fail(line, "bad count " + text)
    return int(text)


def parse(path):
    classes = []
    current = None
    with open(path, encoding="utf-8") as source:
        for number, raw in enumerate(source, 1):
            words = raw.split("#", 1)[0].split()
            if not words:
                continue
            keyword = words[0]
            if keyword == "class":
                current = Klass(words[1], words[2:], number)
                classes.append(current)
                continue
            if current is None:
                fail(number, "child outside a class")
            if keyword in ("attr", "elem"):
                if len(words) not in (5, 6):
                    fail(number, "expected: %s Name Type min max" % keyword)
                group = None
                if len(words) == 6:
                    if keyword != "elem" or not words[5].startswith("group="):
                        fail(number, "unknown option " + words[5])
                    group = words[5][6:]
                child = Child(keyword, words[1], words[2], count(words[3], number),
                              count(words[4], number), group)
                if keyword == "attr" and (not child.simple or child.high != 1):
                    fail(number, "an attribute carries a value type and occurs at most once")
                if any(c.name == child.name and c.kind == child.kind for c in current.children):
                    fail(number, "child %s listed twice" % child.name)
                current.children.append(child)
            elif keyword == "group":
                if len(words) != 5 or words[2] != "choice":
                    fail(number, "expected: group id choice min max")
                current.groups[words[1]] = (count(words[3], number), count(words[4], number))
            elif keyword == "xattr":
                current.extra_attributes.append((words[1], words[2], words[3]))
            else:
                fail(number, "unknown keyword " + keyword)
    names = {k.name for k in classes}
    for klass in classes:
        for child in klass.children:
            if not child.simple and child.type not in names:
                sys.exit("nerb-schema descriptor: %s.%s names unknown type %s"
                         % (klass.name, child.name, child.type))
            if child.group is not None and child.group not in klass.groups:
                sys.exit("nerb-schema descriptor: %s uses undeclared group %s"
                         % (klass.name, child.group))
    return classes


def element_name(klass):
    return klass.name[1:-4]


def describe(child):
    high = "unbounded" if child.high == UNBOUNDED else str(child.high)
    return "%s %s (%s, %d..%s)" % (
        "Attribute" if child.kind == "attr" else "Element", child.name, child.type,
        child.low, high)


def header(klass):
    complex_types = sorted({c.type for c in klass.children if not c.simple})
    out = ["#pragma once",
           "// Generated from content/schema/descriptor/nerb-schema.txt; do not edit.",
           "",
           '#include "content/schema/CSchemaInteger.h"',
           '#include "content/schema/CSchemaNode.h"',
           '#include "content/schema/SchemaStringTypes.h"',
           "",
           "#include <string>",
           "",
           "namespace schema {",
           ""]
    for name in complex_types:
        if name != klass.name:
            out.append("class %s;" % name)
    if complex_types:
        out.append("")
    what = ("the document element %s" % klass.root) if klass.root else "one %s element" % element_name(klass)
    out.append("/// Typed access to %s of the content schema: one family of accessors per" % what)
    out.append("/// child, in schema order. Counts are reported, never enforced; see CSchemaNode for the")
    out.append("/// errors. Get<X>At of an element hands out a wrapper of the same node.")
    out.append("class %s : public CSchemaNode {" % klass.name)
    out.append("public:")
    out.append("  /// A new unplaced element, to be filled and then added to its parent.")
    out.append("  %s() = default;" % klass.name)
    out.append("  /// Wraps `node` of the owner's document.")
    out.append("  %s(const CSchemaNode& owner, xmlNodePtr node) : CSchemaNode(owner, node) {}" % klass.name)
    if klass.root:
        out.append("  /// Wraps the document element of a loaded document.")
        out.append("  explicit %s(const XmlDocumentPtr& document) : CSchemaNode(document) {}" % klass.name)
    out.append("  ~%s() override = default;" % klass.name)
    if klass.text or klass.mixed:
        out.append("")
        out.append("  /// The element's own text (empty when it has none). Throws DomError without a node.")
        out.append("  virtual std::string GetTextContent() const { return GetNodeText(); }")
    for child in klass.children:
        x, v = child.name, child.type
        out.append("")
        out.append("  /// %s: bounds, count, presence, add (appends; an attribute is" % describe(child))
        out.append("  /// replaced), indexed and first read, indexed removal and removal of all.")
        out.append("  static int Get%sMinCount() { return %d; }" % (x, child.low))
        out.append("  static int Get%sMaxCount() { return %d; }" % (x, child.high))
        out.append("  int Get%sCount() const;" % x)
        out.append("  bool Has%s() const { return Get%sCount() > 0; }" % (x, x))
        out.append("  void Add%s(%s value);" % (x, v))
        out.append("  %s Get%sAt(int index) const;" % (v, x))
        out.append("  %s Get%s() const;" % (v, x))
        out.append("  void Remove%sAt(int index);" % x)
        out.append("  void Remove%s();" % x)
    out.append("};")
    out.append("")
    out.append("} // namespace schema")
    return "\n".join(out) + "\n"


def source(klass):
    c = klass.name
    includes = sorted({ch.type for ch in klass.children if not ch.simple and ch.type != c})
    out = ["// Generated from content/schema/descriptor/nerb-schema.txt; do not edit.",
           '#include "content/schema/%s.h"' % c, ""]
    for name in includes:
        out.append('#include "content/schema/%s.h"' % name)
    out += ['#include "content/schema/SchemaFamily.h"', "", "namespace schema {", ""]
    for child in klass.children:
        x, v = child.name, child.type
        kind = "kAttributeChild" if child.kind == "attr" else "kElementChild"
        ns = '""' if child.kind == "attr" else "kNerbNamespace"
        args = '%s, %s, "%s"' % (kind, ns, x)
        out.append("int %s::Get%sCount() const { return ChildCount(%s); }" % (c, x, args))
        if child.simple:
            out.append("void %s::Add%s(%s value) { family::AddValue(*this, %s, value); }"
                       % (c, x, v, args))
            out.append("%s %s::Get%sAt(int index) const {" % (v, c, x))
            out.append("  return family::GetValue<%s>(*this, %s, index);" % (v, args))
            out.append("}")
        else:
            out.append('void %s::Add%s(%s value) { AppendNode(kNerbNamespace, "%s", value); }'
                       % (c, x, v, x))
            out.append("%s %s::Get%sAt(int index) const {" % (v, c, x))
            out.append("  return %s(*this, GetChildAt(%s, index));" % (v, args))
            out.append("}")
        out.append("%s %s::Get%s() const { return Get%sAt(0); }" % (v, c, x, x))
        out.append("void %s::Remove%sAt(int index) { RemoveChildAt(%s, index); }" % (c, x, args))
        out.append("void %s::Remove%s() {" % (c, x))
        out.append("  while (Has%s()) {" % x)
        out.append("    Remove%sAt(0);" % x)
        out.append("  }")
        out.append("}")
        out.append("")
    out.append("} // namespace schema")
    return "\n".join(out) + "\n"


def xsd(classes):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Generated from content/schema/descriptor/nerb-schema.txt; do not edit. -->",
           '<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"',
           '           xmlns:Nerb="%s" targetNamespace="%s"' % (NAMESPACE, NAMESPACE),
           '           elementFormDefault="qualified" attributeFormDefault="unqualified">',
           '  <xs:simpleType name="NonEmptyString"><xs:restriction base="xs:string">'
           '<xs:minLength value="1"/></xs:restriction></xs:simpleType>',
           '  <xs:simpleType name="Guid"><xs:restriction base="xs:string">'
           '<xs:length value="36"/></xs:restriction></xs:simpleType>',
           '  <xs:simpleType name="Timestamp"><xs:restriction base="xs:string">'
           '<xs:length value="23"/></xs:restriction></xs:simpleType>',
           '  <xs:simpleType name="Priority"><xs:restriction base="xs:long">'
           '<xs:maxInclusive value="100"/></xs:restriction></xs:simpleType>',
           '  <xs:simpleType name="HeadingLevel"><xs:restriction base="xs:long">'
           '<xs:minInclusive value="1"/><xs:maxInclusive value="5"/></xs:restriction></xs:simpleType>']
    for klass in classes:
        if klass.root:
            out.append('  <xs:element name="%s" type="Nerb:%s"/>' % (klass.root, klass.xsd_name))

    def occurs(low, high):
        text = "" if low == 1 else ' minOccurs="%d"' % low
        if high != 1:
            text += ' maxOccurs="%s"' % ("unbounded" if high == UNBOUNDED else high)
        return text

    def element(child, in_group):
        type_ = XSD_TYPES.get(child.type, "xs:string") if child.simple else "Nerb:" + child.type[1:]
        bounds = "" if in_group else occurs(child.low, child.high)
        return '<xs:element name="%s" type="%s"%s/>' % (child.name, type_, bounds)

    def attributes(klass, indent):
        lines = []
        for child in klass.children:
            if child.kind == "attr":
                use = ' use="required"' if child.low >= 1 else ""
                lines.append('%s<xs:attribute name="%s" type="%s"%s/>'
                             % (indent, child.name, XSD_TYPES.get(child.type, "xs:string"), use))
        for name, type_, _ in klass.extra_attributes:
            lines.append('%s<xs:attribute name="%s" type="%s"/>'
                         % (indent, name, XSD_TYPES.get(type_, "xs:string")))
        return lines

    for klass in classes:
        elements = [c for c in klass.children if c.kind == "elem"]
        if klass.any:
            out.append('  <xs:complexType name="%s" mixed="true"><xs:sequence>'
                       '<xs:any namespace="##any" processContents="skip" minOccurs="0" '
                       'maxOccurs="unbounded"/></xs:sequence>'
                       '<xs:anyAttribute processContents="skip"/></xs:complexType>' % klass.xsd_name)
            continue
        if klass.text:
            out.append('  <xs:complexType name="%s"><xs:simpleContent>'
                       '<xs:extension base="xs:string">' % klass.xsd_name)
            out += attributes(klass, "    ")
            out.append("  </xs:extension></xs:simpleContent></xs:complexType>")
            continue
        mixed = ' mixed="true"' if klass.mixed else ""
        out.append('  <xs:complexType name="%s"%s>' % (klass.xsd_name, mixed))
        if elements:
            out.append("    <xs:sequence>")
            emitted = set()
            for child in elements:
                if child.group is None:
                    out.append("      " + element(child, False))
                elif child.group not in emitted:
                    emitted.add(child.group)
                    low, high = klass.groups[child.group]
                    out.append("      <xs:choice%s>" % occurs(low, high))
                    for member in elements:
                        if member.group == child.group:
                            out.append("        " + element(member, True))
                    out.append("      </xs:choice>")
            out.append("    </xs:sequence>")
        out += attributes(klass, "    ")
        out.append("  </xs:complexType>")
    out.append("</xs:schema>")
    return "\n".join(out) + "\n"


def xsd_source(text):
    if ')xsd"' in text:
        sys.exit("the XSD text contains the raw string delimiter")
    return ("// Generated from content/schema/descriptor/nerb-schema.txt; do not edit.\n"
            '#include "content/schema/NerbSchemaText.h"\n\n'
            "namespace schema {\n\n"
            "const char* NerbSchemaXsdText() {\n"
            '  return R"xsd(' + text + ')xsd";\n'
            "}\n\n"
            "} // namespace schema\n")


def walker(classes):
    out = ["// Generated from content/schema/descriptor/nerb-schema.txt; do not edit.",
           '#include "content/schema/SchemaTreeWalk.h"', "",
           '#include "content/schema/CNodeException.h"',
           '#include "content/schema/NerbSchema.h"', "",
           "#include <string>", "",
           "namespace schema {",
           "namespace {", ""]
    for klass in classes:
        out.append("void Walk(const %s& node, std::string& out, const std::string& path);" % klass.name)
    out.append("")
    for klass in classes:
        out.append("void Walk(const %s& node, std::string& out, const std::string& path) {" % klass.name)
        if not klass.children and not klass.text and not klass.mixed:
            out.append("  (void)node;")
            out.append("  (void)out;")
            out.append("  (void)path;")
        for child in klass.children:
            x = child.name
            mark = "/@" if child.kind == "attr" else "/"
            out.append("  for (int i = 0, n = node.Get%sCount(); i < n; ++i) {" % x)
            out.append('    const std::string at = path + "%s%s[" + std::to_string(i) + "]";' % (mark, x))
            out.append("    try {")
            if child.simple:
                out.append('      out += at + "=" + node.Get%sAt(i).ToString() + "\\n";' % x)
            else:
                out.append("      Walk(node.Get%sAt(i), out, at);" % x)
            out.append("    } catch (const CNodeException& error) {")
            out.append('      out += at + " ! " + error.GetMessage() + "\\n";')
            out.append("    }")
            out.append("  }")
        if klass.text or klass.mixed:
            out.append('  out += path + "#text=" + node.GetTextContent() + "\\n";')
        out.append("}")
        out.append("")
    out.append("} // namespace")
    out.append("")
    out.append("const std::vector<RootType>& RootTypes() {")
    out.append("  static const std::vector<RootType> roots = {")
    for klass in classes:
        if klass.root:
            out.append('      {"%s", "%s"},' % (klass.name, klass.root))
    out.append("  };")
    out.append("  return roots;")
    out.append("}")
    out.append("")
    out.append("bool WalkDocument(const std::string& rootClass, const XmlDocumentPtr& document,")
    out.append("                  std::string& out) {")
    out.append("  const CSchemaNode root(document);")
    for klass in classes:
        out.append('  if (rootClass == "%s") {' % klass.name)
        out.append('    Walk(%s(root, root.GetNode()), out, "%s");' % (
            klass.name, klass.root or element_name(klass)))
        out.append("    return true;")
        out.append("  }")
    out.append("  return false;")
    out.append("}")
    out.append("")
    out.append("const std::vector<ChildBounds>& AllChildBounds() {")
    out.append("  static const std::vector<ChildBounds> bounds = {")
    for klass in classes:
        for child in klass.children:
            out.append('      {"%s", "%s", &%s::Get%sMinCount, &%s::Get%sMaxCount},'
                       % (klass.name, child.name, klass.name, child.name, klass.name, child.name))
    out.append("  };")
    out.append("  return bounds;")
    out.append("}")
    out.append("")
    out.append("} // namespace schema")
    return "\n".join(out) + "\n"


def write(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as old:
            if old.read() == text:
                return
    with open(path + ".tmp", "w", encoding="utf-8") as new:
        new.write(text)
    os.replace(path + ".tmp", path)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    classes = parse(sys.argv[1])
    outdir = sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    for klass in classes:
        write(os.path.join(outdir, klass.name + ".h"), header(klass))
        write(os.path.join(outdir, klass.name + ".cpp"), source(klass))
    umbrella = ["#pragma once", "// Generated from content/schema/descriptor/nerb-schema.txt; do not edit.", ""]
    umbrella += ['#include "content/schema/%s.h"' % k.name for k in classes]
    write(os.path.join(outdir, "NerbSchema.h"), "\n".join(umbrella) + "\n")
    schema_text = xsd(classes)
    write(os.path.join(outdir, "nerb-schema.xsd"), schema_text)
    write(os.path.join(outdir, "NerbSchemaText.cpp"), xsd_source(schema_text))
    write(os.path.join(outdir, "SchemaTreeWalk.cpp"), walker(classes))


if __name__ == "__main__":
    main()
