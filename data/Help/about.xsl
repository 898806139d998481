<?xml version="1.0" encoding="UTF-8"?>
<!-- Renders about.xml as an HTML page. The product facts come from the
     product file the page names (About/file.xml), whose first Mouse element
     the manager rewrites just before it opens this page. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes" doctype-system="about:legacy-compat"/>

  <!-- the manager names the product file and the style sheet where they are on
       this machine; opened straight from the folder, the page finds them beside it -->
  <xsl:param name="product" select="string(/AboutPage/@product)"/>
  <xsl:param name="stylesheet" select="'help.css'"/>
  <xsl:variable name="mouse" select="(document($product)//Mouse)[1]"/>

  <xsl:template match="/AboutPage">
    <html lang="en">
      <head>
        <meta charset="UTF-8"/>
        <title><xsl:value-of select="@title"/></title>
        <link rel="stylesheet" href="{$stylesheet}"/>
      </head>
      <body>
        <main>
          <h1><xsl:value-of select="@title"/></h1>
          <xsl:apply-templates select="Para"/>
          <table class="facts">
            <xsl:apply-templates select="Fact"/>
          </table>
          <footer><xsl:apply-templates select="Footer/node()"/></footer>
        </main>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="Para">
    <p><xsl:apply-templates/></p>
  </xsl:template>

  <xsl:template match="Ui">
    <span class="ui"><xsl:apply-templates/></span>
  </xsl:template>

  <xsl:template match="Fact">
    <xsl:variable name="value" select="normalize-space($mouse/@*[name() = current()/@attribute])"/>
    <tr>
      <th><xsl:value-of select="@label"/></th>
      <td id="{@attribute}">
        <xsl:choose>
          <xsl:when test="$value != ''"><xsl:value-of select="$value"/></xsl:when>
          <xsl:otherwise>
            <span class="missing"><xsl:value-of select="/AboutPage/@unknown"/></span>
          </xsl:otherwise>
        </xsl:choose>
      </td>
    </tr>
  </xsl:template>
</xsl:stylesheet>
