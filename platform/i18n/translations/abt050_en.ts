<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_Print_Form5</name>
    <message>
        <source>Relatorio</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>View the report on video</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Enviar E-mail</source>
        <translation>Send E-mail</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Data inválida</source>
        <translation>Invalid date</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TF_Global_Form5</name>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Formato</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Caminho</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insert a Title&gt;</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Find a record</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Exibir detalhes do item selecionado</source>
        <translation>Show details of the selected item</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir os dados da consulta</source>
        <translation>Print the query data</translation>
    </message>
    <message>
        <source>&amp;Gráfico</source>
        <translation>&amp;Chart</translation>
    </message>
    <message>
        <source>Exibir o gráfico da consulta</source>
        <translation>Show the query chart</translation>
    </message>
</context>
<!-- The preview's find and zoom, the export dialog's folder check, the progress window, printing without a printer. -->
<context>
    <name>F_Preview</name>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Localizar um texto nas páginas (F3: próxima, Shift+F3: anterior)</source>
        <translation>Find a text on the pages (F3: next, Shift+F3: previous)</translation>
    </message>
    <message>
        <source>Localizar ...</source>
        <translation>Find ...</translation>
    </message>
    <message>
        <source>Localizar próxima</source>
        <translation>Find next</translation>
    </message>
    <message>
        <source>Localizar anterior</source>
        <translation>Find previous</translation>
    </message>
    <message>
        <source>Ampliar</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Reduzir</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Tamanho normal</source>
        <translation>Actual size</translation>
    </message>
</context>
<context>
    <name>report_framework::TF_Preview</name>
    <message>
        <source>Texto não encontrado: &quot;%1&quot;</source>
        <translation>Text not found: &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>report_framework::ProgressoRelatorio</name>
    <message>
        <source>Executando a consulta...</source>
        <translation>Running the query...</translation>
    </message>
</context>
<context>
    <name>report_framework::TF_RelatorioExportar</name>
    <message>
        <source>Pasta de trabalho do Excel (*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>Documento PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Não é possível gravar na pasta &quot;%1&quot;. Verifique se ela existe e se você tem permissão para gravar nela.</source>
        <translation>Cannot write to the folder &quot;%1&quot;. Check that it exists and that you may write to it.</translation>
    </message>
</context>
<context>
    <name>rpt::Report</name>
    <message>
        <source>Não foi possível gravar o arquivo &quot;%1&quot;.</source>
        <translation>Could not write the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Nenhuma impressora está instalada. Escolha imprimir em um arquivo PDF.</source>
        <translation>No printer is installed. Choose to print to a PDF file.</translation>
    </message>
</context>
</TS>
