/*
 * Holds a complete XSLT 1.0 sheet as a constant in the program, so serving it needs no file. Its
 * root template matches whatever the document element is called, writes the HTML frame and title,
 * and hands paragraphs, images and topics to their own templates; topics call themselves for
 * nesting.
 */
#include "content/pathwarden/DefaultPageStyleSheet.h"

namespace pathwarden {

std::string_view DefaultPageStyleSheet() {
  // The raw string lets the sheet's quotes stand unescaped, and the text must begin right after
  // the parenthesis because an XML declaration may have nothing before it. Elements match by the
  // namespace URI, not the prefix. Paragraphs select child elements only, so loose text in them is
  // dropped and spaces come from Nerb:Space. A HeadingLevel of 3 gives h3; without one the number
  // is NaN, both comparisons fail, and an outermost topic gets 0 + 2, h2, its child h3.
  static constexpr std::string_view kSheet = R"xsl(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:Nerb="urn:schemas-corvane:nerb" exclude-result-prefixes="Nerb">
  <xsl:output method="html" encoding="UTF-8"/>

  <xsl:template match="/*">
    <html>
      <head>
        <title><xsl:value-of select="Nerb:Title"/></title>
        <style type="text/css">
          body { font: 13px sans-serif; margin: 16px; }
          img { border: 0; }
          .caption { font-size: 11px; color: #555555; }
        </style>
      </head>
      <body>
        <h1 id="title"><xsl:value-of select="Nerb:Title"/></h1>
        <xsl:apply-templates select="Nerb:Paragraph | Nerb:Image | Nerb:Topic"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="Nerb:Paragraph">
    <p><xsl:apply-templates select="*"/></p>
  </xsl:template>

  <xsl:template match="Nerb:Text"><xsl:value-of select="."/></xsl:template>
  <xsl:template match="Nerb:Hyperlink"><a href="{@URL}"><xsl:value-of select="."/></a></xsl:template>
  <xsl:template match="Nerb:InlineImage">
    <img src="{@FileName}" width="{@Width}" height="{@Height}" alt=""/>
  </xsl:template>
  <xsl:template match="Nerb:Space"><xsl:text> </xsl:text></xsl:template>
  <xsl:template match="Nerb:LineBreak"><br/></xsl:template>

  <xsl:template match="Nerb:Image">
    <div>
      <xsl:choose>
        <xsl:when test="@HyperlinkURL">
          <a href="{@HyperlinkURL}"><img src="{@FileName}" width="{@Width}" height="{@Height}" alt="{Nerb:Title}"/></a>
        </xsl:when>
        <xsl:otherwise>
          <img src="{@FileName}" width="{@Width}" height="{@Height}" alt="{Nerb:Title}"/>
        </xsl:otherwise>
      </xsl:choose>
      <xsl:if test="Nerb:Caption">
        <div class="caption"><xsl:apply-templates select="Nerb:Caption/*"/></div>
      </xsl:if>
    </div>
  </xsl:template>

  <!-- A topic's heading takes its level (1 to 6), one below the page's title when it has none. -->
  <xsl:template match="Nerb:Topic">
    <xsl:variable name="given" select="number(@HeadingLevel)"/>
    <xsl:variable name="level">
      <xsl:choose>
        <xsl:when test="$given &gt;= 1 and $given &lt;= 6"><xsl:value-of select="floor($given)"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="count(ancestor::Nerb:Topic) + 2"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <div class="topic">
      <xsl:if test="Nerb:Title">
        <xsl:element name="{concat('h', substring('123456', $level, 1))}"><xsl:value-of select="Nerb:Title"/></xsl:element>
      </xsl:if>
      <xsl:if test="Nerb:Caption">
        <p class="caption"><xsl:apply-templates select="Nerb:Caption/*"/></p>
      </xsl:if>
      <xsl:apply-templates select="Nerb:Paragraph | Nerb:Image | Nerb:Topic"/>
    </div>
  </xsl:template>
</xsl:stylesheet>)xsl";
  // The view points into a string literal, so it stays valid for the whole run and callers need
  // not copy or free it.
  return kSheet;
}

} // namespace pathwarden
