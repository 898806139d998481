<?xml version="1.0" encoding="UTF-8"?>
<!-- Renders help.xml: a contents list, then one section per topic. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="layout.xsl"/>

  <xsl:template match="/HelpPage">
    <xsl:call-template name="page">
      <xsl:with-param name="body">
        <xsl:apply-templates select="Intro"/>
        <nav>
          <ol>
            <xsl:for-each select="Topic">
              <li><a href="#{@id}"><xsl:value-of select="@title"/></a></li>
            </xsl:for-each>
          </ol>
        </nav>
        <xsl:apply-templates select="Topic"/>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="Intro">
    <xsl:apply-templates/>
  </xsl:template>

  <xsl:template match="Topic">
    <section id="{@id}">
      <h2><xsl:value-of select="@title"/></h2>
      <xsl:apply-templates/>
    </section>
  </xsl:template>
</xsl:stylesheet>
