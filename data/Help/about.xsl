<?xml version="1.0" encoding="UTF-8"?>
<!-- Renders about.xml. The product facts come from the product file named
     by the page (About/file.xml), whose first Mouse element the manager
     rewrites just before it opens this page. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="layout.xsl"/>

  <xsl:variable name="mouse" select="(document(/AboutPage/@product)//Mouse)[1]"/>

  <xsl:template match="/AboutPage">
    <xsl:call-template name="page">
      <xsl:with-param name="body">
        <xsl:apply-templates select="Para"/>
        <table class="facts">
          <xsl:apply-templates select="Fact"/>
        </table>
        <footer><xsl:apply-templates select="Footer/node()"/></footer>
      </xsl:with-param>
    </xsl:call-template>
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
