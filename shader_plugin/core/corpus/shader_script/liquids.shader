// Liquids: this file is stored with CR LF line ends and mixed-case keywords.
Textures/Liquids/Slime_Pool
{
	qer_editorimage textures/liquids/slime.tga	// editor picture
	qer_trans 0.5
	SurfaceParm slime // hurts the player
	surfaceparm nolightmap
	surfaceparm trans
	deformVertexes wave 100 sin 3 2 0.1 0.1
	tessSize 64
	{
		MAP textures/liquids/slime.tga  // base layer
		tcMod turb 0 0.1 0 0.2
		tcMod scroll 0.05 0.05
		BLENDFUNC GL_ONE GL_ONE_MINUS_SRC_ALPHA
	}
	{
		map textures/liquids/slime_glow.tga
		blendFunc add
		rgbGen wave triangle 0.4 0.2 0 0.5   // slow pulse
		tcMod stretch sin 1 0.05 0 0.2
	}
}

textures/liquids/water_calm
{
	surfaceparm water
	surfaceparm nomarks
	cull disable
	{
		map textures/liquids/water.jpg
		blendFunc GL_DST_COLOR GL_ONE
		tcMod scale 0.5 0.5
		tcMod scroll -0.02 0.01
		rgbGen identity
	}
	{
		map $whiteimage
		tcGen environment
		blendFunc GL_DST_COLOR GL_ZERO
	}
}
