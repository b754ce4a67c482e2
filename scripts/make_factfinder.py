#!/usr/bin/env python3
"""Writes the fact-finder document shipped with the program: a short .docx
(a zip of a few WordprocessingML parts) with the questions an adviser asks a
household before building its plan. Run from the repository root:

    python3 scripts/make_factfinder.py

The output is deterministic (fixed time stamps), so re-running it leaves the
committed file unchanged unless the text changes.
"""
import os
import sys
import zipfile
from xml.sax.saxutils import escape

OUT = os.path.join("resources", "factfinder", "Quorvex Vada Ambervale Fact Finder.docx")

SECTIONS = [
    ("Ambervale Fact Finder", None),
    ("Household", [
        "Client's full name and date of birth:",
        "Spouse's full name and date of birth (if any):",
        "Planned retirement age of each person:",
        "Age to which the plan should run:",
    ]),
    ("Income", [
        "Current salaries and expected raises:",
        "Pensions: monthly amount, start age, cost-of-living increase, survivor benefit:",
        "Social Security: estimated benefit at full retirement age, planned start age:",
        "Other income (rentals, annuities, part-time work):",
    ]),
    ("Savings and investments", [
        "Accounts (taxable, tax-deferred, tax-free): current balance, yearly additions, expected return:",
        "Employer matching contributions:",
    ]),
    ("Expenses and liabilities", [
        "Yearly living expenses before and after retirement:",
        "Large future expenses (home, cars, education, travel):",
        "Mortgages and loans: balance, rate, payment, years left:",
    ]),
    ("Goals and notes", [
        "What matters most to the household in retirement:",
        "Notes:",
    ]),
]

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'


def paragraph(text, style=None):
    props = '<w:pPr><w:pStyle w:val="%s"/></w:pPr>' % style if style else ""
    return '<w:p>%s<w:r><w:t xml:space="preserve">%s</w:t></w:r></w:p>' % (props, escape(text))


def document_xml():
    body = []
    for heading, questions in SECTIONS:
        body.append(paragraph(heading, "Title" if questions is None else "Heading1"))
        for question in questions or []:
            body.append(paragraph(question))
            body.append(paragraph(""))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<w:document %s><w:body>%s<w:sectPr><w:pgSz w:w="12240" w:h="15840"/>'
            '<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"/></w:sectPr>'
            '</w:body></w:document>' % (W, "".join(body)))


def styles_xml():
    def style(style_id, name, size, bold):
        return ('<w:style w:type="paragraph" w:styleId="%s"><w:name w:val="%s"/>'
                '<w:rPr>%s<w:sz w:val="%d"/></w:rPr></w:style>' % (style_id, name, "<w:b/>" if bold else "", size))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:styles %s>%s%s</w:styles>'
            % (W, style("Title", "Title", 36, True), style("Heading1", "heading 1", 28, True)))


CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/word/document.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
    '<Override PartName="/word/styles.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>'
    '</Types>')

ROOT_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" '
    'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
    'Target="word/document.xml"/></Relationships>')

DOC_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" '
    'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" '
    'Target="styles.xml"/></Relationships>')


def main():
    parts = [
        ("[Content_Types].xml", CONTENT_TYPES),
        ("_rels/.rels", ROOT_RELS),
        ("word/_rels/document.xml.rels", DOC_RELS),
        ("word/document.xml", document_xml()),
        ("word/styles.xml", styles_xml()),
    ]
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with zipfile.ZipFile(OUT, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in parts:
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, text.encode("utf-8"))
    print(OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
