<?xml version="1.0" encoding="windows-1252"?>
<!-- The full complement frame of one word (an "extended" element) as a small HTML page for
     the tooltip. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="windows-1252" indent="no"/>
  <xsl:template match="/">
    <HTML>
      <BODY>
        <p class="frame"><xsl:apply-templates select="*"/></p>
      </BODY>
    </HTML>
  </xsl:template>
  <!-- Slots written as child elements stand one a line; plain text stands as it is. -->
  <xsl:template match="*">
    <xsl:choose>
      <xsl:when test="*">
        <xsl:for-each select="*">
          <xsl:if test="position() &gt; 1"><br/></xsl:if>
          <xsl:apply-templates select="."/>
        </xsl:for-each>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="normalize-space(.)"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
