<?xml version="1.0" encoding="windows-1252"?>
<!--
  The entry page shared by Entry.xsl, EntrySmall.xsl and EntryLarge.xsl, which import it and
  set the sizes below. Every interactive piece of text is a link whose target the entry
  window reads:
    S<sid>/<entryid>            the source word of a sense (word field)
    T<sense><tid>               a translation; tid is "-n-" with its number n
    //intro                     the label in front of a subject area, broader terms,
                                transfer condition, description or dictionary name
    //subjarea //semtype //tcondition //descr //termdbname //wortart //text2speech
    //termdbnameuser //termdbnameadd   a dictionary name of kind "user" or "add"
    //syntaxSimple              a simple complement frame
    //syntaxComplex/<entryid>   a complement frame whose full form is shown as a tooltip
    collapsed//G...             the picture field in front of a complement frame
    leer                        the end of a sense
  The two blanks in front of each translation make room for the preferred-translation arrow.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="windows-1252" indent="no"/>

  <xsl:variable name="fontSize">13px</xsl:variable>
  <xsl:variable name="headSize">17px</xsl:variable>

  <xsl:template match="/">
    <HTML>
      <HEAD>
        <STYLE type="text/css">
          <xsl:text>body { font-family: Trebuchet MS; font-size: </xsl:text>
          <xsl:value-of select="$fontSize"/>
          <xsl:text>; } p.headword { font-size: </xsl:text>
          <xsl:value-of select="$headSize"/>
          <xsl:text>; font-weight: bold; } a { text-decoration: none; } span.label { color: #000099; }</xsl:text>
        </STYLE>
      </HEAD>
      <xsl:text>&#13;&#10;</xsl:text>
      <BODY>
        <xsl:apply-templates select="dict/entry"/>
        <xsl:text>&#13;&#10;</xsl:text>
      </BODY>
    </HTML>
  </xsl:template>

  <xsl:template match="entry">
    <p class="headword">
      <xsl:value-of select="normalize-space(sourcelemma | targetlemma)"/>
      <xsl:for-each select="ortho | region">
        <xsl:text> </xsl:text>
        <xsl:value-of select="."/>
      </xsl:for-each>
      <xsl:text> </xsl:text>
      <a href="//text2speech">&#187;</a>
    </p>
    <xsl:apply-templates select="sense"/>
  </xsl:template>

  <xsl:template match="sense">
    <xsl:variable name="senseNo" select="count(preceding-sibling::sense) + 1"/>
    <div class="sense">
      <p class="source">
        <a href="S{@sid}/{entryid}">
          <xsl:value-of select="normalize-space(../sourcelemma | ../targetlemma)"/>
        </a>
        <xsl:apply-templates select="sourcelemmaEx"/>
        <xsl:apply-templates select="pos"/>
        <xsl:apply-templates select="vflex | flex"/>
        <xsl:apply-templates select="syntax | vsyntax"/>
        <xsl:apply-templates select="subjarea | semtype | descr | termdbname"/>
      </p>
      <xsl:for-each select="trans">
        <p class="trans">
          <xsl:text>&#160;&#160;</xsl:text>
          <a href="T{$senseNo}{@tid}">
            <xsl:value-of select="normalize-space(targetlemma)"/>
          </a>
          <xsl:apply-templates select="ortho | region"/>
          <xsl:apply-templates select="pos"/>
          <xsl:apply-templates select="vflex | flex"/>
          <xsl:apply-templates select="syntax | vsyntax"/>
          <xsl:apply-templates select="subjarea | semtype | tcondition | descr"/>
          <xsl:apply-templates select="revtrans"/>
        </p>
      </xsl:for-each>
      <p class="end"><a href="leer">&#160;</a></p>
    </div>
  </xsl:template>

  <xsl:template match="sourcelemmaEx | ortho | region">
    <xsl:text> </xsl:text>
    <span class="{local-name()}"><xsl:value-of select="normalize-space(.)"/></span>
  </xsl:template>

  <xsl:template match="pos">
    <xsl:text> </xsl:text>
    <a href="//wortart"><xsl:value-of select="normalize-space(.)"/></a>
  </xsl:template>

  <xsl:template match="vflex">
    <xsl:text> </xsl:text>
    <span class="flex"><xsl:value-of select="normalize-space(.)"/></span>
  </xsl:template>

  <xsl:template match="flex">
    <xsl:text> </xsl:text>
    <span class="flex">
      <xsl:value-of select="normalize-space(gender)"/>
      <xsl:if test="normalize-space(plural) != ''">
        <xsl:text>; </xsl:text>
        <xsl:value-of select="normalize-space(plural)"/>
      </xsl:if>
    </span>
  </xsl:template>

  <!-- A frame as plain text, a frame with a simple label, or with its full form. -->
  <xsl:template match="syntax">
    <xsl:variable name="simple" select="normalize-space(simple)"/>
    <xsl:variable name="full" select="normalize-space(slottrans | extended)"/>
    <!-- A plain text is the whole frame, which the word's own frame shows already. -->
    <xsl:variable name="plain" select="normalize-space(text()[not(../../vsyntax/extended)])"/>
    <xsl:if test="$simple != '' or $plain != ''">
      <xsl:text> </xsl:text>
      <a href="collapsed//GsyntaxSimple">&#160;</a>
      <a href="//syntaxSimple">
        <xsl:value-of select="$simple"/>
        <xsl:value-of select="$plain"/>
      </a>
    </xsl:if>
    <xsl:if test="$full != '' and not(../vsyntax/extended)">
      <xsl:call-template name="complex">
        <xsl:with-param name="text" select="$full"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The frame's slots (subject, reflexive pronoun, complements) are words of their own:
       a blank between two, none for an empty slot. -->
  <xsl:template match="vsyntax">
    <xsl:variable name="text">
      <xsl:choose>
        <xsl:when test="extended/slot">
          <xsl:for-each select="extended/slot[normalize-space(.) != '']">
            <xsl:if test="position() &gt; 1"><xsl:text> </xsl:text></xsl:if>
            <xsl:value-of select="normalize-space(.)"/>
          </xsl:for-each>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="normalize-space(extended)"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:if test="normalize-space($text) != ''">
      <xsl:call-template name="complex">
        <xsl:with-param name="text" select="normalize-space($text)"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="complex">
    <xsl:param name="text"/>
    <xsl:text> </xsl:text>
    <a href="collapsed//GsyntaxComplex">&#160;</a>
    <a href="//syntaxComplex/{normalize-space(ancestor-or-self::*[self::trans or self::sense][1]/entryid)}">
      <xsl:value-of select="$text"/>
    </a>
  </xsl:template>

  <xsl:template match="subjarea | semtype | tcondition | descr | termdbname">
    <xsl:variable name="text" select="normalize-space(.)"/>
    <xsl:if test="$text != ''">
      <xsl:text> </xsl:text>
      <a href="//intro"><span class="label">
        <!-- In the interface language the entry XML names (xml:lang of dict); German
             unless it is English or French. -->
        <xsl:choose>
          <xsl:when test="lang('en')">
            <xsl:choose>
              <xsl:when test="self::subjarea">Subject area: </xsl:when>
              <xsl:when test="self::semtype">Generic term: </xsl:when>
              <xsl:when test="self::tcondition">Condition: </xsl:when>
              <xsl:when test="self::descr">Description: </xsl:when>
              <xsl:otherwise>Dictionary: </xsl:otherwise>
            </xsl:choose>
          </xsl:when>
          <xsl:when test="lang('fr')">
            <xsl:choose>
              <xsl:when test="self::subjarea">Domaine : </xsl:when>
              <xsl:when test="self::semtype">Terme g&#233;n&#233;rique : </xsl:when>
              <xsl:when test="self::tcondition">Condition : </xsl:when>
              <xsl:when test="self::descr">Description : </xsl:when>
              <xsl:otherwise>Dictionnaire : </xsl:otherwise>
            </xsl:choose>
          </xsl:when>
          <xsl:otherwise>
            <xsl:choose>
              <xsl:when test="self::subjarea">Sachgebiet: </xsl:when>
              <xsl:when test="self::semtype">Oberbegriff: </xsl:when>
              <xsl:when test="self::tcondition">Bedingung: </xsl:when>
              <xsl:when test="self::descr">Beschreibung: </xsl:when>
              <xsl:otherwise>W&#246;rterbuch: </xsl:otherwise>
            </xsl:choose>
          </xsl:otherwise>
        </xsl:choose>
      </span></a>
      <a>
        <xsl:attribute name="href">
          <xsl:text>//</xsl:text>
          <xsl:value-of select="local-name()"/>
          <xsl:if test="self::termdbname and @kind = 'user'">user</xsl:if>
          <xsl:if test="self::termdbname and @kind = 'add'">add</xsl:if>
        </xsl:attribute>
        <xsl:if test="self::descr and but">
          <xsl:value-of select="normalize-space(but)"/>
          <xsl:text> </xsl:text>
        </xsl:if>
        <xsl:value-of select="normalize-space(descr1 | self::*[not(descr1)])"/>
      </a>
    </xsl:if>
  </xsl:template>

  <xsl:template match="revtrans">
    <xsl:text> </xsl:text>
    <a href="//revtrans"><xsl:value-of select="normalize-space(.)"/></a>
  </xsl:template>
</xsl:stylesheet>
